#version 110
// Copies the square that the sky program drew into the off-screen texture to the window,
// cropped to the window's aspect ratio: one texture read per pixel. The sky program's own
// copy mode gives the same picture, but a driver that runs both sides of its branch pays for
// the ray march on every window pixel. The formulas below are that mode's, term for term, so
// that every pixel picks the same texel.

uniform sampler2D cloudsTexture;
uniform float cloudsTextureSize;
uniform float viewportWidth;
uniform float viewportHeight;

void main()
{
	float aspect = viewportWidth / viewportHeight;
	vec2 uv = gl_FragCoord.xy / vec2(viewportWidth, viewportHeight);

	// The square fills the lower left r x r of the 1024-texel texture.
	float r = cloudsTextureSize / 1024.0;
	vec2 st = uv * r;
	if (aspect > 1.0) {
		st.y = st.y / aspect + (1.0 - 1.0 / aspect) * 0.5 * r;
	}
	if (aspect < 1.0) {
		st.x = st.x * aspect + (1.0 - aspect) * 0.5 * r;
	}
	gl_FragColor = texture2D(cloudsTexture, st);
}
//~
