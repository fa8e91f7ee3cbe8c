#version 110
// Cloud sky. Mode 0 ray-marches the sky, the sun and a layer of volumetric clouds for every
// pixel of the viewport; mode 1 copies the square that mode 0 drew into the off-screen
// texture, cropped to the window's aspect ratio. Any other mode draws nothing.
//
// Mode 0 skips work whose result is already decided, and only that: every sample that can add
// to the picture gets the value the plain formulas give. Noise lies in 0..1, so the octaves
// still to come bound a density from both sides; a sample of density 0 adds exactly nothing;
// and the march ends where no later sample can add anything.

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

// The most the four noise octaves can add to a density, noise lying in 0..1: 2.75 times the
// sum of their weights 0.5 + 0.25 + 0.125 + 0.0625. After the octave of weight w, those still
// to come can add 2.75 * (w - 0.0625). Single precision sums stray from these by far less than
// BOUND_SLACK, which every bound keeps in hand.
const float NOISE_REACH = 2.578125;
const float BOUND_SLACK = 0.001;
const float CLOUD_TOP = 0.9 + NOISE_REACH + BOUND_SLACK;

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

// Height part of the cloud layer's density at p: an undulating slab thinning with height.
float shape(vec3 p)
{
	return 0.1 + 0.8 * sin(0.6 * p.z) * sin(0.5 * p.x) - p.y;
}

// Colour of cloud of density d: thin cloud is warm and bright, dense cloud grey.
vec3 cloudColour(float d)
{
	vec3 base = 1.15 * vec3(1.0, 0.95, 0.8) + vec3(1.0, 0.0, 0.0) * exp2(d * 10.0 - 10.0);
	return mix(base, vec3(0.7, 0.7, 0.7), d);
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
		// Behind opaque cloud nothing more can show: every later sample would be skipped.
		if (sum.a > 0.99) {
			break;
		}
		// Fade out the far clouds before the samples run out. t only grows, so once the fade
		// is 0 it stays 0 and no later sample adds anything.
		float fade = 1.0 - clamp((t / (0.3 * DIST_MAX) - 0.85) / 0.15, 0.0, 1.0);
		if (fade <= 0.0) {
			break;
		}

		vec3 pos = ro + t * rd;
		// A ray climbing above the highest cloud meets none further along.
		if (rd.y >= 0.0 && pos.y > CLOUD_TOP) {
			break;
		}
		// Taken here once rather than in the read loop below, where it would cost on every read.
		vec3 sunPos = pos + 0.6 * sundir;
		float sunShape = shape(sunPos);

		// The density here and, where that is above 0, the density towards the sun: the sum
		// of a shape and four octaves of noise, clamped to 0..1. The octaves are read one at
		// a time, and only while the clamp's result is open: it is `low` once the octaves
		// still to come cannot lift the sum above `low`, and `high` once those read reach it.
		// For the density here that is 0 and 1. The lighting difference clamps to 0 where the
		// density towards the sun reaches a, and to 1 where it stays 0.6 below a.
		float a = 0.0;
		float towardsSun = 0.0;
		bool lighting = false;
		float low = 0.0;
		float high = 1.0;
		float d0 = shape(pos);
		vec3 q0 = pos;
		float f = 0.0;
		float weight = 0.5;
		bool done = d0 + NOISE_REACH + BOUND_SLACK <= low;
		for (int octave = 0; octave < 8; octave++) {
			if (!done) {
				// The octaves' points, written as the plain formula has them.
				vec3 q1 = q0 * 2.02;
				vec3 q2 = q1 * 2.03;
				vec3 q3 = q2 * 2.01;
				vec3 q = weight == 0.5 ? q0 : (weight == 0.25 ? q1 : (weight == 0.125 ? q2 : q3));
				f += weight * noise(q);
				float d = d0 + 2.75 * f;
				float value = clamp(d, 0.0, 1.0);
				bool decided = weight == 0.0625;
				if (d >= high) {
					value = high;
					decided = true;
				} else if (d + 2.75 * (weight - 0.0625) + BOUND_SLACK <= low) {
					value = low;
					decided = true;
				}
				if (!decided) {
					weight *= 0.5;
				} else if (lighting) {
					towardsSun = value;
					done = true;
				} else if (value > 0.0) {
					a = value;
					lighting = true;
					low = max(a - 0.6 - BOUND_SLACK, 0.0);
					high = a;
					d0 = sunShape;
					q0 = sunPos;
					f = 0.0;
					weight = 0.5;
					if (d0 + NOISE_REACH + BOUND_SLACK <= low) {
						towardsSun = low;
						done = true;
					}
				} else {
					done = true;
				}
			}
			// Left as soon as the last clamp is decided. A test at the top instead would cost
			// one more pass, texture read included, wherever neighbouring pixels run a loop
			// together (a SIMD group, llvmpipe's vectors) and leave it only when all are done.
			if (done) {
				break;
			}
		}

		// A sample of density 0 adds exactly 0 to every component of the sum.
		if (a > 0.0) {
			vec4 col = vec4(cloudColour(a), a);

			// Lit where the density falls towards the sun.
			float dif = clamp((col.a - towardsSun) / 0.6, 0.0, 1.0);
			vec3 lin = 1.35 * vec3(0.51, 0.53, 0.63) + 0.55 * vec3(0.85, 0.57, 0.3) * dif;
			col.rgb *= lin;
			col.rgb *= col.rgb;

			col.a *= 0.35;
			col.rgb *= col.a;

			float w = dt * sampleWt(wt, even);
			w = sqrt(w / 5.0) * 5.0;
			sum += w * col * (1.0 - sum.a) * fade;
		}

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

		// Dividing by the view component makes t a depth along the view direction, so the
		// samples of all pixels lie on common planes.
		vec4 clouds = raymarch(ro, rd / mix(dot(rd, ww), 1.0, samplesCurvature));

		// Under full cover the sky's weight in the mix is 0.
		vec3 col = vec3(0.0);
		if (clouds.a < 1.0) {
			col = sky(rd);
		}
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
