#version 110
// The cloud sky's fragment stage written literally from its algorithm, step by step, with no
// short cut. Never shipped: the GL tests hold the shipped stage (resources/sky.frag) to this
// one's picture, and scripts/bench measures the shipped stage against it.

uniform float iTime;
uniform float viewportWidth;
uniform float viewportHeight;
uniform sampler2D noiseTexture;
uniform sampler2D cloudsTexture;
uniform float cloudsTextureSize;
uniform int renderMode;

// Part of the program's interface, but nothing sets them and the picture does not use them.
uniform float textureTime;
uniform vec2 fs_tex;

const int SAMPLE_COUNT = 32;
const float DIST_MAX = 100.0;
const float SAMPLES_ADAPTIVITY = 0.2;
const vec3 lookDir = vec3(-1.0, 0.0, 0.0);
const vec3 camVel = vec3(-3.0, 0.0, 0.0);
const float samplesCurvature = 0.0;
// normalize(-1, 0, -1), written out: GLSL 1.10 allows no function call in a constant.
const vec3 sundir = vec3(-0.70710678, 0.0, -0.70710678);

vec3 sky(vec3 rd)
{
	vec3 col = vec3(0.0);

	float hort = 1.0 - clamp(abs(rd.y), 0.0, 1.0);
	col += 0.5 * vec3(0.99, 0.5, 0.0) * exp2(hort * 8.0 - 8.0);
	col += 0.1 * vec3(0.5, 0.9, 1.0) * exp2(hort * 3.0 - 3.0);
	col += 0.55 * vec3(0.6, 0.6, 0.9);

	// From the wide halo to the small bright disc. s * s rather than pow(s, 2.0): pow is
	// undefined at 0, which every pixel facing away from the sun has.
	float sun = clamp(dot(sundir, rd), 0.0, 1.0);
	col += 0.2 * vec3(1.0, 0.3, 0.2) * (sun * sun);
	col += 0.5 * vec3(1.0, 0.9, 0.9) * exp2(sun * 650.0 - 650.0);
	col += 0.1 * vec3(1.0, 1.0, 0.1) * exp2(sun * 100.0 - 100.0);
	col += 0.3 * vec3(1.0, 0.7, 0.0) * exp2(sun * 50.0 - 50.0);
	col += 0.5 * vec3(1.0, 0.3, 0.05) * exp2(sun * 10.0 - 10.0);

	// Stars: the angles themselves serve as texture coordinates; two scales of noise
	// multiplied leave only rare bright points, and only where the sky is dark.
	float ax = atan(rd.y, length(rd.xz));
	float ay = atan(rd.z, rd.x) / 2.0;
	float st = texture2D(noiseTexture, vec2(ax, ay)).x * texture2D(noiseTexture, 0.25 * vec2(ax, ay)).x;
	st = smoothstep(0.65, 0.9, st);
	col = mix(col, col + 1.8 * st, clamp(1.0 - 1.1 * length(col), 0.0, 1.0));

	return col;
}

// 3-D value noise from the 2-D texture: green holds layer z, red the same values shifted by
// (37, 17), which is layer z + 1 seen from here. The half texel puts the integer lattice on
// texel centres, so the bilinear filter does the x and y interpolation.
float noise(vec3 x)
{
	vec3 i = floor(x);
	vec3 f = fract(x);
	f = f * f * (3.0 - 2.0 * f);

	vec2 uv = (i.xy + vec2(37.0, 17.0) * i.z) + f.xy;
	vec4 texel = texture2D(noiseTexture, (uv + 0.5) / 256.0);
	return mix(texel.y, texel.x, f.z);
}

// Colour (rgb) and density (a) of the cloud layer at p: an undulating slab thinning with
// height, broken up by four octaves of noise. Thin cloud is warm and bright, dense cloud grey.
vec4 map(vec3 p)
{
	float d = 0.1 + 0.8 * sin(0.6 * p.z) * sin(0.5 * p.x) - p.y;

	vec3 q = p;
	float f = 0.5 * noise(q);
	q = q * 2.02;
	f += 0.25 * noise(q);
	q = q * 2.03;
	f += 0.125 * noise(q);
	q = q * 2.01;
	f += 0.0625 * noise(q);

	d += 2.75 * f;
	d = clamp(d, 0.0, 1.0);

	vec3 base = 1.15 * vec3(1.0, 0.95, 0.8) + vec3(1.0, 0.0, 0.0) * exp2(d * 10.0 - 10.0);
	return vec4(mix(base, vec3(0.7, 0.7, 0.7), d), d);
}

// The sample spacing wanted at depth t: 32 samples over depths 0 to DIST_MAX with a density
// proportional to 1 / (1 + SAMPLES_ADAPTIVITY * t).
float spacing(float t)
{
	t = max(t, 0.0);
	float pdfNorm = (1.0 / SAMPLES_ADAPTIVITY) * log(1.0 + SAMPLES_ADAPTIVITY * DIST_MAX);
	float pdf = 1.0 / (SAMPLES_ADAPTIVITY * t + 1.0) / pdfNorm;
	return 1.0 / (float(SAMPLE_COUNT) * pdf);
}

// Phase of depth x on a grid of period y that stays fixed in the world while the camera flies.
float mov_mod(float x, float y)
{
	return mod(x + dot(camVel * iTime, lookDir), y);
}

// Whether depth x lies on the world grid of period y, give or take a quarter period.
bool on_boundary(float x, float y)
{
	return mov_mod(x + 0.25 * y, y) < 0.5 * y;
}

// The first sample: the first point of the finest power-of-two grid that fits the spacing.
void firstT(inout float t, inout float dt, inout float wt, inout bool even)
{
	dt = exp2(floor(log2(spacing(0.0))));
	t = dt - mov_mod(0.0, dt);
	even = on_boundary(t, 2.0 * dt);
	wt = 1.0;
}

// The next sample. The step halves or doubles only on points of the coarser grid, and while
// the wanted spacing grows towards twice the step, the in-between samples fade out (wt) and
// their weight moves to the samples on the coarser grid.
void nextT(inout float t, inout float dt, inout float wt, inout bool even)
{
	float s = spacing(t);
	if (s < dt) {
		dt /= 2.0;
		even = true;
	} else if (even && s > 2.0 * dt) {
		dt *= 2.0;
		wt = 1.0;
		even = on_boundary(t, 2.0 * dt);
	}
	if (even) {
		wt = clamp(2.0 - s / dt, 0.0, 1.0);
	}
	t += dt;
	even = !even;
}

float sampleWt(float wt, bool even)
{
	return even ? 2.0 - wt : wt;
}

// Front-to-back accumulation of premultiplied colour and coverage along the ray.
vec4 raymarch(vec3 ro, vec3 rd)
{
	vec4 sum = vec4(0.0);

	float t = 0.0;
	float dt = 0.0;
	float wt = 0.0;
	bool even = false;
	firstT(t, dt, wt, even);

	for (int i = 0; i < SAMPLE_COUNT; i++) {
		// Behind opaque cloud nothing more can show.
		if (sum.a > 0.99) {
			continue;
		}

		vec3 pos = ro + t * rd;
		vec4 col = map(pos);

		// Lit where the density falls towards the sun.
		float dif = clamp((col.a - map(pos + 0.6 * sundir).a) / 0.6, 0.0, 1.0);
		vec3 lin = 1.35 * vec3(0.51, 0.53, 0.63) + 0.55 * vec3(0.85, 0.57, 0.3) * dif;
		col.rgb *= lin;
		col.rgb *= col.rgb;

		col.a *= 0.35;
		col.rgb *= col.a;

		// Fade out the far clouds before the samples run out.
		float fade = 1.0 - clamp((t / (0.3 * DIST_MAX) - 0.85) / 0.15, 0.0, 1.0);

		float w = dt * sampleWt(wt, even);
		w = sqrt(w / 5.0) * 5.0;
		sum += w * col * (1.0 - sum.a) * fade;

		nextT(t, dt, wt, even);
	}

	sum.rgb /= (0.001 + sum.a);
	return clamp(sum, 0.0, 1.0);
}

void main()
{
	float aspect = viewportWidth / viewportHeight;
	vec2 uv = gl_FragCoord.xy / vec2(viewportWidth, viewportHeight);

	if (renderMode == 0) {
		vec2 q = uv;
		vec2 p = 2.0 * q - 1.0;
		p.x *= aspect;

		vec3 ro = vec3(0.0, 1.9, 0.0) + iTime * camVel;
		vec3 ww = normalize(lookDir);
		vec3 uu = normalize(cross(vec3(0.0, 1.0, 0.0), ww));
		vec3 vv = normalize(cross(ww, uu));
		vec3 rd = normalize(p.x * uu + 1.2 * p.y * vv + 1.5 * ww);

		vec3 col = sky(rd);

		// Dividing by the view component makes t a depth along the view direction, so the
		// samples of all pixels lie on common planes.
		vec4 clouds = raymarch(ro, rd / mix(dot(rd, ww), 1.0, samplesCurvature));
		col = mix(col, clouds.rgb, clouds.a);

		col = clamp(col, 0.0, 1.0);
		col = smoothstep(0.0, 1.0, col);
		col *= pow(16.0 * q.x * q.y * (1.0 - q.x) * (1.0 - q.y), 0.12);

		gl_FragColor = vec4(col, 1.0);
	} else if (renderMode == 1) {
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
	} else {
		// Leave the target as it was: an unwritten gl_FragColor would still be stored.
		discard;
	}
}
//~
