// Rasterizer.h -- the quad rasterizer and the drawing primitives.
//
// Every sprite is a textured quad: four screen points with four source points, filled
// scan line by scan line with affine texture stepping in 16.16 fixed point and written
// through the renderer's active plot function. Coordinates are pixels of the logical
// screen; u and v are pixels of the source sprite. All drawing stays inside the clip
// rectangle and the target surface.
#pragma once

#include "engine/platform/render/BlendPlot.h"

#include <cstdint>

class QuadRasterizer {
public:
    // The largest coordinate magnitude that the 16.16 stepping holds exactly; a quad with
    // any value beyond it is not drawn.
    static constexpr int kMaxCoordinate = 16383;

    // Fills the convex outline of the four points: rows from the top vertex's y up to,
    // not including, the bottom vertex's y; each row covers [xL, xR) between its left
    // and right edges. Draws nothing without a target or when any value lies beyond
    // kMaxCoordinate. The caller has locked the surfaces.
    void Fill(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int u0, int v0, int u1, int v1,
              int u2, int v2, int u3, int v3);

    // One pixel: dropped outside the target; u and v clamped into the source; written
    // with the active plot function. The caller has locked the surfaces.
    static void Plot(int x, int y, int u, int v);

    // The clip rectangle cut to the current target; empty (left > right) without one.
    struct ClipBox {
        int left, top, right, bottom;  // inclusive
    };
    static ClipBox CurrentClip();

private:
    struct Vertex {
        int32_t x;  // 16.16
        int y;
        int32_t u, v;  // 16.16
    };
    struct Edge {
        const Vertex* chain[4] = {};  // from the top vertex down
        int count = 0;
        int segment = 0;  // chain[segment] to chain[segment + 1] is in use
        int lines = 0;    // scan lines left in the segment
        int32_t x = 0, dx = 0, u = 0, du = 0, v = 0, dv = 0;
    };

    // An axis-aligned rectangle [x0, x1) x [y0, y1) whose source is a rectangle of the
    // same size, mirrored or not: source column u0 + (x - x0) * stepU, row
    // v0 + (y - y0) * stepV.
    struct UnscaledRect {
        int x0, y0, x1, y1;
        int u0, v0;
        int stepU, stepV;  // 1 or -1
    };
    // True when the four points are the four corners of such a rectangle. Its fill by
    // the chains below is then exactly: rows y0 .. y1 - 1, spans [x0, x1), one source
    // pixel per target pixel.
    static bool FindUnscaledRect(const int* xy, const int* uv, UnscaledRect& rect);
    static void FillUnscaledRect(const UnscaledRect& rect, const ClipBox& clip, const SpanSource& source);

    void Setup(const int* xy, const int* uv, const ClipBox& clip);
    static bool IsOutside(const int* xy, const ClipBox& clip);
    int NextLeftEdge() { return NextEdge(left_); }
    int NextRightEdge() { return NextEdge(right_); }
    static int NextEdge(Edge& edge);
    // True when p lies left of (or on) the line from top to bottom at p's height.
    static bool LeftOfLine(const Vertex& p, const Vertex& top, const Vertex& bottom);
    void BuildChains();
    void StepEdges();
    static void StepEdge(Edge& edge);
    static void SkipRows(Edge& edge, long long rows);
    void FillRow(uint16_t* targetRow, const ClipBox& clip, SpanFunction span, const SpanSource& source);

    struct StepCache {
        int32_t numerator = 0;
        int width = 0;
        int32_t step = 0;
    };
    static int32_t StepDivide(int32_t numerator, int width, StepCache& cache);

    Vertex vertex_[4] = {};
    StepCache uStep_, vStep_;
    const Vertex* sorted_[4] = {};  // top T, second A, third B, bottom Z
    Edge left_, right_;
    int firstRow_ = 0, lastRow_ = -1;
};

// Creates the global rasterizer (video start-up); DrawTexturedQuad draws nothing
// without one.
void CreateRasterizer();

// Deletes the rasterizer (shut-down); safe when it was never created.
void FreeRasterizer();

// The global rasterizer, or null.
QuadRasterizer* GetRasterizer();

// Draws the current source sprite (or palette index 0 without one) as the quad of four
// screen points (x, y) and their source points (u, v), each value truncated toward
// zero. A quad with a value that is not finite or lies beyond kMaxCoordinate is not
// drawn. Locks the target and the source when SDL requires it.
void DrawTexturedQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float u0,
                      float v0, float u1, float v1, float u2, float v2, float u3, float v3);

// Bresenham's line in the current mode, both end points drawn, coordinates taken as
// 16-bit; each point inside the clip is plotted with source pixel (0, 0).
void DrawLine(int x0, int y0, int x1, int y1);

// A filled rectangle in the current mode, clipped. Switches the mask off, and it stays
// off afterwards. Modes other than the constant-colour ones read source pixel (0, 0).
void FillRect(int x, int y, int w, int h);

// One pixel through QuadRasterizer::Plot, with locking.
void DrawPoint(int x, int y, int u, int v);
