// The mirrored scene on the floor, fading with the height of the mirrored point.
uniform sampler2D texReflection;
uniform sampler2D texDepth;
uniform mat4 uIVPMatrix;
uniform float uRelflectionLevel;
uniform float uRelflectionDecay;
uniform float uRelflectionBlur;

varying vec4 vPos;

void main()
{
    vec2 ndc = vPos.xy / vPos.w;
    vec2 tc = ndc * 0.5 + 0.5;
    float z = texture2D(texDepth, tc).r;
    vec4 colour = vec4(1.0, 1.0, 1.0, 0.0);
    if (z < 1.0) {
        vec4 p = vec4(ndc.x, ndc.y, z * 2.0 - 1.0, 1.0) * uIVPMatrix;
        if (p.z > 0.0) {
            colour.rgb = texture2D(texReflection, tc).rgb;
            colour.a = pow(1.0 - uRelflectionDecay, (p.z / p.w) * 0.5) * uRelflectionLevel;
        }
    }
    gl_FragColor = colour;
}
