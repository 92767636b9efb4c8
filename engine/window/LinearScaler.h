#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Scales a 32-bit picture to another size, each pixel interpolated linearly between the four
// source pixels nearest its centre (centres aligned as SDL's linear stretch aligns them; edges
// clamped), all four bytes of a pixel alike. Two passes per output row: the two source rows
// blended into one line, then the line's neighbouring pixels blended, with weights in 256ths.
// The tables of the second pass are kept for the sizes last scaled, so a presenting thread
// scaling every frame to one window builds them once.
class LinearScaler
{
public:
    // One picture: `pitch` in bytes from one row to the next.
    struct Picture
    {
        uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
    };

    // Rows [begin, end) of a picture.
    struct RowBand
    {
        int begin = 0;
        int end = 0;
    };

    // Fills every pixel of `to` from `from`. Either being empty draws nothing.
    void Scale(const Picture& from, const Picture& to);
    // As Scale, but writes only the rows of `to` that come out different from what it holds,
    // and returns them, neighbouring rows joined into one band.
    const std::vector<RowBand>& ScaleChanges(const Picture& from, const Picture& to);

private:
    void Prepare(int fromWidth, int fromHeight, int toWidth, int toHeight);
    // Output row `y` into `out`.
    void ScaleRow(const Picture& from, int y, uint32_t* out, int count);
    void BlendRows(const uint32_t* upper, const uint32_t* lower, int weight, int count);
    void BlendColumns(uint32_t* out, int count) const;

    int mFromWidth = 0;
    int mFromHeight = 0;
    int mToWidth = 0;
    int mToHeight = 0;
    std::vector<int32_t> mColumn;        // per output column: its left source column
    std::vector<int16_t> mColumnWeights; // per output column, four times: its right source column's weight
    std::vector<int32_t> mRow;           // per output row: its upper source row
    std::vector<int32_t> mRowWeight;     // per output row: the lower row's weight
    std::vector<uint32_t> mLine;         // the blended rows, and a copy of their last pixel
    std::vector<uint32_t> mRowOut;       // ScaleChanges: one output row before it is compared
    std::vector<RowBand> mChanged;
};

} // namespace engine
