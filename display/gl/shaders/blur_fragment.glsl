// Four samples around each texel, a quarter each.
uniform sampler2D uTexture;
uniform vec2 uOffset;

varying vec2 vTC;

void main()
{
    gl_FragColor = (texture2D(uTexture, vTC + vec2(uOffset.x, 0.0)) + texture2D(uTexture, vTC - vec2(uOffset.x, 0.0)) +
                    texture2D(uTexture, vTC + vec2(0.0, uOffset.y)) + texture2D(uTexture, vTC - vec2(0.0, uOffset.y))) *
                   0.25;
}
