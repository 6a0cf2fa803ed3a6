// Screen-space ambient occlusion over the G-buffer: sixteen samples around each pixel.
uniform sampler2D texPosition;
uniform sampler2D texNormal;
uniform sampler2D texNoise;

varying vec2 vTC;

const float sampleRadius = 3.0;
const float bias = 0.0;
const float scale = 0.5;
const float intensity = 5.0;

vec3 PositionAt(vec2 tc)
{
    return texture2D(texPosition, tc).xyz;
}

float Occlusion(vec2 tc, vec3 p, vec3 n)
{
    vec3 d = (PositionAt(tc) - p) * scale;
    return max(0.0, dot(n, normalize(d)) - bias) / (1.0 + dot(d, d));
}

void main()
{
    vec3 p = PositionAt(vTC);
    vec3 n = normalize(texture2D(texNormal, vTC).xyz * 2.0 - 1.0);
    vec3 rv = normalize(vec3(texture2D(texNoise, gl_FragCoord.xy / 256.0).rg * 2.0 - 1.0, 0.0));
    float rad = sampleRadius / p.z;
    vec2 directions[4];
    directions[0] = vec2(rad, 0.0);
    directions[1] = vec2(-rad, 0.0);
    directions[2] = vec2(0.0, rad);
    directions[3] = vec2(0.0, -rad);
    vec4 k[4];
    k[0] = vec4(0.10, 0.15, 0.20, 0.25);
    k[1] = vec4(0.30, 0.35, 0.40, 0.45);
    k[2] = vec4(0.50, 0.55, 0.60, 0.65);
    k[3] = vec4(0.70, 0.75, 0.85, 0.90);
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 c1 = reflect(directions[i], rv.xy);
        vec2 c2 = vec2(c1.x * 0.707 - c1.y * 0.707, c1.x * 0.707 + c1.y * 0.707);
        sum += Occlusion(vTC + c1 * k[i].x, p, n);
        sum += Occlusion(vTC + c2 * k[i].y, p, n);
        sum += Occlusion(vTC + c1 * k[i].z, p, n);
        sum += Occlusion(vTC + c2 * k[i].w, p, n);
    }
    float ao = 1.0 - sum * (intensity / 16.0);
    gl_FragColor = vec4(ao, ao, ao, 0.0);
}
