#version 110
// Square copy: the corners already lie at the clip-space corners.

attribute vec2 corner;

void main()
{
	gl_Position = vec4(corner, 0.0, 1.0);
}
//~
