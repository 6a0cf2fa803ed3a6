// Eye-space position and normal of every visible pixel, from the fixed-function inputs.
varying vec4 vEyePosition;
varying vec3 vEyeNormal;

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    vEyePosition = gl_ModelViewMatrix * gl_Vertex;
    vEyeNormal = gl_NormalMatrix * gl_Normal;
}
