// End2dIfBegun: ends a 2D block of the renderer only when the draw routine
// that holds it began the block itself. Begin2d refuses (and says so in the
// log) while another 2D or 3D block is open; the routine then draws inside
// that block and must leave it open for its owner.
#pragma once

class End2dIfBegun {
public:
    // The result of TRenderer::Begin2d.
    explicit End2dIfBegun(bool begun) : mBegun(begun) {}
    ~End2dIfBegun() { Release(); }
    End2dIfBegun(const End2dIfBegun&) = delete;
    End2dIfBegun& operator=(const End2dIfBegun&) = delete;

    // Ends the block now when it was begun here; afterwards nothing.
    void Release();
    bool Begun() const { return mBegun; }

private:
    bool mBegun;
};
