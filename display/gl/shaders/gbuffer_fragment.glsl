varying vec4 vEyePosition;
varying vec3 vEyeNormal;

void main()
{
    gl_FragData[0] = vEyePosition;
    gl_FragData[1] = vec4(normalize(vEyeNormal) * 0.5 + 0.5, 0.0);
}
