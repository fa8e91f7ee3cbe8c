#version 110
// Sky rectangle: its corners already lie at the clip-space corners, so the position goes
// through untouched. The matrices and the normal belong to the drawable's common interface
// and are not needed for a picture that does not depend on the camera.

attribute vec4 position;
attribute vec2 position_tex;
attribute vec3 position_normal;

uniform mat4 model_world;
uniform mat4 world_projection;
uniform mat4 model_projection;

varying vec2 fs_tex;

void main()
{
	fs_tex = position_tex;
	gl_Position = position;
}
//~
