// A screen quad: the vertex is the clip position, the texture coordinate runs 0..1.
varying vec2 vTC;

void main()
{
    gl_Position = gl_Vertex;
    vTC = gl_Vertex.xy * 0.5 + 0.5;
}
