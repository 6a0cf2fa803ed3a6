// The floor, its clip position handed on.
attribute vec4 aPosition;
uniform mat4 uMVPMatrix;

varying vec4 vPos;

void main()
{
    vPos = aPosition * uMVPMatrix;
    gl_Position = vPos;
}
