// The text window: its description, its layout and its links.
#include "core/windows/TText.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaTable.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TRenderer.h"

#include <cstring>

namespace {

void InvalidateTree()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

// What a label shows while labels are string-table keys: "#word" shows the
// word, a number shows itself, anything else is looked up.
TString ShownLabel(const TString& label)
{
    if (label.IsEmpty())
        return label;
    if (label.GetAt(0) == '#')
        return label.Mid(1);
    // The label counts as a number when digits and dots fill its whole length: "12.5" is shown as
    // it is, "12a" is looked up.
    if (std::strspn(label.CStr(), "0123456789.") == size_t(label.Length()))
        return label;
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    // Without a platform or a string table the key itself is shown.
    return table ? table->GetString(label) : label;
}

bool LabelsAreKeys()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager && manager->GetUseStringTable();
}

}  // namespace

TWindow* TText::Create()
{
    return new TText(false);
}

TText::TText(bool toTexture)
{
    if (toTexture)
        mFlags |= kWindowToTexture;
}

TText::~TText()
{
    TTextLayout::Destroy(mLayout);
    mLayout = nullptr;
}

void TText::Init(TWindowStyle& style)
{
    TString face = kDefaultFont;
    int size = kDefaultSize;
    TColor colour(0.0f, 1.0f, 0.0f, 1.0f);
    // The table is the caller's to delete once read. Its entries are face, size and colour, and
    // each read passes the built-in value as its fallback.
    if (TLuaTable* font = style.GetTable("font")) {
        face = font->GetStringAt(1, face);
        size = NumberToInt32(font->GetNumberAt(2, size));
        colour = font->GetColor(3, colour);
        delete font;
    }
    // A size given as 0 becomes 12, while a style without "font" keeps kDefaultSize.
    if (size == 0)
        size = 12;
    TString name = style.GetString("name", TString());
    TString label = style.GetString("label", TString());
    if (LabelsAreKeys())
        label = ShownLabel(label);
    int defaultFlags = style.GetInt("defflags", 0);
    // "flags" wins over "defflags"; with neither, the alignment flags are 0.
    int flags = style.GetInt("flags", defaultFlags);
    int padding = style.GetInt("padding", 0);
    float rotation = float(style.GetNumber("rotation", 0));
    int originX = style.GetInt("rotationOriginX", 0);
    int originY = style.GetInt("rotationOriginY", 0);
    int rotationAlign = style.GetInt("rotationAlign", 0);
    // The base class must place the window first, because the label is laid out in the resulting
    // width and height.
    TWindow::Init(style);
    if (GetWidth() == 0 || GetHeight() == 0) {
        DebugLog("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.CStr(),
                 label.CStr());
        // The window stays without a layout. The other methods test for that, so it draws nothing,
        // takes no clicks and gives an empty text.
        return;
    }
    mLineSpacing = padding;
    Setup(label, GetWidth(), GetHeight(), flags, face.CStr(), size, &colour);
    // The rotation is kept in the layout, so it can only be set after Setup has made one; a later
    // Setup makes a new layout without it.
    if (rotation != 0) {
        TPoint origin = RotationOrigin(originX, originY, rotationAlign);
        SetRotation(rotation, origin.x, origin.y);
    }
}

// Without a parent, the parent's size counts as 0. For alignBits 6 the horizontal bits are 6 & 3 =
// 2 and the vertical ones 6 >> 2 = 1.
TPoint TText::RotationOrigin(int originX, int originY, int alignBits) const
{
    bool hasParent = mParent != nullptr;
    int parentWidth = hasParent ? mParent->GetWidth() : 0;
    int parentHeight = hasParent ? mParent->GetHeight() : 0;
    // rotationAlign's vertical bits are the horizontal ones shifted by two.
    return TPoint{ResolvePlacementPosition(originX, GetWidth(), parentWidth, hasParent, alignBits & 3, true),
                  ResolvePlacementPosition(originY, GetHeight(), parentHeight, hasParent, alignBits >> 2 & 3, true)};
}

bool TText::Setup(const TString& text, int width, int height, int alignFlags, const char* font, int size,
                  const TColor* colour)
{
    if (width == 0 || height == 0)
        return false;
    TTextLayout::Destroy(mLayout);
    mLayout = TTextLayout::Create(text, width, height, alignFlags, font, size, colour);
    Resize(width, height);
    // The call is virtual. A plain text window has just laid this text out, but the entry field
    // must take it as its content, set its cursor and show it escaped or masked.
    SetText(text);
    return true;
}

// Before Setup has made a layout the text is dropped, not kept for later.
void TText::SetText(const TString& text)
{
    // Byte for byte: a collation may call different texts equal.
    if (!mLayout || std::strcmp(text.CStr(), mLayout->GetText().CStr()) == 0)
        return;
    if (!mLayout->GetText().IsEmpty())
        InvalidateTree();
    mLayout->SetText(text);
}

TString TText::GetText()
{
    return mLayout ? mLayout->GetText() : TString();
}

void TText::GetTextBounds(TRect& out) const
{
    if (mLayout)
        mLayout->GetTextExtent(out, 1.0f);
    else
        out = TRect();
}

int TText::GetLineCount() const
{
    return mLayout ? mLayout->GetLineCount() : 0;
}

void TText::SetRotation(float degrees, int originX, int originY)
{
    if (mLayout)
        mLayout->SetRotation(degrees, originX, originY);
}

void TText::SetScale(float position, int)
{
    if (!mLayout)
        return;
    mLayout->SetFirstVisibleLine((float(mLayout->GetMaxFirstLine(mScale, mLineSpacing)) + mScrollBias) * position);
    InvalidateTree();
}

// Links -------------------------------------------------------------------------

bool TText::OnMouseDown(const TPoint& point)
{
    if (!mLayout)
        return false;
    // Only remembers the link; OnMouseUp does the pressing. A click beside the links is not
    // consumed.
    mPressedLink = mLayout->GetLinkAt(point, mLineSpacing);
    return !mPressedLink.IsEmpty();
}

bool TText::OnMouseUp(const TPoint& point)
{
    if (mPressedLink.IsEmpty())
        return false;
    // Copied and cleared before the button is pressed, so the press starts with no link pending,
    // and no member is used after it should the press remove this window.
    TString link = mPressedLink;
    mPressedLink = TString();
    // A release away from the pressed link cancels the click, but is still consumed because the
    // press was.
    if (!mLayout || mLayout->GetLinkAt(point, mLineSpacing) != link)
        return true;
    TModalWindow* modal = GetModal();
    // The link's text is the name of the button, which is searched for under the whole layer, so
    // it need not be near this window.
    TWindow* target = modal ? modal->FindChild(link, -1) : nullptr;
    if (auto* button = WindowCast<TButton>(target))
        button->Press();
    else if (target)
        DebugLog("ERROR: Command window %s not a derived class of TButton", link.CStr());
    else
        DebugLog("ERROR: Command window %s not found", link.CStr());
    return true;
}

bool TText::OnMouseMove(const TPoint& point)
{
    // Moves that leave the hover state as it was are not consumed and cause no redraw. Otherwise
    // the window starts to listen to the mouse, until OnMouseLeave ends it.
    if (!mLayout || !mLayout->UpdateHoverLink(&point, mLineSpacing))
        return false;
    InvalidateTree();
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->AddMouseListener(this);
    return true;
}

void TText::Draw()
{
    if (!mLayout || !TRenderer::HasInstance())
        return;
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    TTextLayout::DrawInRect(mLayout, GetClientRect(), mScale, mLineSpacing, mAlpha, nullptr);
}

bool TText::OnMouseLeave()
{
    if (mLayout) {
        // A null point stands for no pointer, so the link loses its hover colour.
        mLayout->UpdateHoverLink(nullptr, mLineSpacing);
        InvalidateTree();
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RemoveMouseListener(this);
    return true;
}
