// TGrapePiece: one grape on the press board of the grape-combining game: a
// sprite showing its grape kind, the board cell it belongs to, and a target
// point that the sprite glides toward. Each step covers an eighth of the
// distance the piece had when its position or target was last set, plus a
// random part of up to 2.5 pixels, and the last step lands on the target.
// The board owns the pieces and adds their sprites to its sprite tree.
#pragma once

#include "core/base/Geometry.h"
#include "core/sprites/TSprite.h"

#include <cstdint>

struct TGrapeCell {
    int32_t column = 0;
    int32_t row = 0;
};

class TGrapePiece {
public:
    // The sprite shows the kind's picture at the position, the picture's
    // point (60, 0) on it; a kind the grape file lacks has no picture.
    TGrapePiece(uint8_t kind, const TVec2& position);

    void SetCell(const TGrapeCell& cell) { mCell = cell; }
    TGrapeCell& GetCell() { return mCell; }
    int32_t GetColumn() const { return mCell.column; }
    int32_t GetRow() const { return mCell.row; }
    uint8_t GetKind() const { return mKind; }

    // Both set the speed again.
    void SetPosition(const TVec2& position);
    void SetTarget(const TVec2& target);
    TVec2 GetPosition() const;
    const TVec2& GetTarget() const { return mTarget; }
    float GetSpeed() const { return mSpeed; }
    // The distance to the target over eight, plus the random part.
    void UpdateSpeed();

    // One step toward the target; false once it has arrived.
    bool Step();

    const TSpriteRef& GetSprite() const { return mSprite; }
    // Drops the piece's hold on its sprite (before the board deletes it);
    // the piece then stands at its target.
    void Release() { mSprite.reset(); }

private:
    void PlaceSprite(const TVec2& position);

    TSpriteRef mSprite;
    uint8_t mKind;
    TGrapeCell mCell;
    TVec2 mTarget;
    float mSpeed = 0;
};
