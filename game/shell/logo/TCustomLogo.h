// TCustomLogo: the logo editor (script type "CustomLogoWindow"), a
// full-screen window on which the player designs the winery's logo: a
// background and an ornament chosen from strips of thumbnails, a lettering
// style and size, and the company name typed straight into the preview
// and dragged into place there. Its dialog script ("scripts/
// customlogowindow.lua") makes the modal "customlogo" that holds it.
//
// Edits change only the editor. Accept ("customize_done", or Return in the
// name field) writes the player's logo record, draws the logo texture from
// it and stores it in the profile; Cancel ("customize_cancel") keeps the
// stored logo and only marks it as made. Either closes the dialog.
#pragma once

#include "core/windows/TWindow.h"
#include "shell/widgets/TRelTextEdit.h"

#include <memory>
#include <vector>

class TDraggableWindow;
class TImage;
class TSound;
class TText;

class TCustomLogo : public TWindow, public TRelTextEditOwner {
    VL_WINDOW_IDENTITY(TCustomLogo, TWindow)

public:
    // The strips hold nine choices; the ninth is "none".
    static constexpr int kChoices = 9;
    // The strips scroll by one choice, between 0 and this.
    static constexpr int kMaxScroll = 3;
    // The font size's limits: "fontsize++" below the top, "fontsize--" above the bottom.
    static constexpr int kLargestSize = 40;
    static constexpr int kSmallestSize = 15;
    static constexpr int kSizeStep = 2;
    // A name wider than this is set smaller, but never below the last size.
    static constexpr int kWidestTitle = 190;
    static constexpr int kLeastTitleSize = 8;
    static constexpr uint32_t kSlideTick = 32;

    // Builds the whole screen from the player's logo, replays the saved
    // background and ornament, gives the name field the keyboard focus and
    // plays the pop-up sound.
    TCustomLogo();
    // Stops the editor's sounds (the pop-up sound plays on).
    ~TCustomLogo() override;

    // The choices, strips, sizes, Accept and Cancel by the pressed button's
    // name; Return in the name field as Accept. True when consumed.
    bool OnMessage(TMessage* message) override;
    // One step of the strips' slides; false once none moves.
    bool OnTimer() override;

    // The name field's reports.
    void SetCompanyName(const TString& name) override { mCompanyName = name; }
    // The title window is replaced by a new one where the old one stood.
    void RebuildTitle() override;

    // What the editor shows, for the dialog's tests.
    const TString& GetCompanyName() const { return mCompanyName; }
    const TString& GetTextStyle() const { return mTextStyle; }
    const TString& GetTextColors() const { return mTextColors; }
    const TString& GetBackgroundName() const { return mBackgroundName; }
    const TString& GetOrnamentName() const { return mOrnamentName; }
    int GetTextSize() const { return mTextSize; }
    int GetStyleIndex() const { return mStyleIndex; }
    int GetBackgroundScroll() const { return mBackgroundScroll; }
    int GetOrnamentScroll() const { return mOrnamentScroll; }
    bool IsTitleShrunk() const { return mTitleShrunk; }
    const std::vector<TString>& GetFonts() const { return mFonts; }
    TWindow* GetPanel() const;
    TWindow* GetPreview() const { return mPreview; }
    TRelTextEdit* GetNameEdit() const { return mNameEdit; }
    TDraggableWindow* GetTitle() const { return mTitle; }

private:
    // Construction.
    void LoadLogoFonts();
    void BuildPanel();
    void BuildBackgroundChooser();
    void BuildOrnamentChooser();
    void BuildStyleChooser();
    void CreateNameEdit();
    void RestoreChoices();
    // A strip of the nine thumbnails (the stem and '1' to '9') in a
    // viewport on the panel, with a hidden full-size picture of each in the
    // preview named prefix + thumbnail, and the strip's two arrows.
    void BuildPictureChooser(const char* stem, const char* prefix, const char* stripName, const char* viewportName,
                             TPoint place, int arrowsTop, const char* arrowsName);
    TWindow* AddToPanel(TWindow* window, int x, int y);
    void AddLabel(const char* label, TPoint place, int width, int height, int flags, const char* font, int size,
                  const TColor& colour);
    // A button that shows its one picture in every state, fitted to it.
    static TWindow* PictureButton(const TString& name, TWindow* picture);
    void AddArrow(const char* name, const char* picture, TPoint place);

    // Messages.
    bool OnChoice(const TString& name);
    bool OnScroll(const TString& name);
    bool OnStyle(const TString& name);
    bool OnSize(const TString& name);
    void Play(const std::shared_ptr<TSound>& sound);
    void StartSlide();
    void Cancel();
    void Accept();
    bool CloseDialog();
    void TradeOpenFlag();
    void SetShown(const TString& name, bool shown);
    // One step of a strip toward its target; whether it moved.
    bool SlideStrip(const char* name, int target, bool across, float share);
    TText* MakeTitleText();

    TString mTextColors;
    TString mTextStyle;
    TString mBackgroundName;
    TString mOrnamentName;
    int32_t mTextSize = 0;
    int32_t mPosY = 0;
    int32_t mPosX = 0;
    TString mCompanyName;
    int32_t mBackgroundScroll = 0;
    int32_t mOrnamentScroll = 0;
    int32_t mStyleIndex = 0;
    TWindow* mPreview = nullptr;
    TRelTextEdit* mNameEdit = nullptr;
    TDraggableWindow* mTitle = nullptr;
    bool mOrnamentsSliding = false;
    bool mBackgroundsSliding = false;
    bool mStylesSliding = false;
    std::vector<TString> mFonts;
    TImage* mPanel = nullptr;
    std::shared_ptr<TSound> mChangingStyleSound;
    std::shared_ptr<TSound> mFontUpSound;
    std::shared_ptr<TSound> mFontDownSound;
    std::shared_ptr<TSound> mSelectingSound;
    std::shared_ptr<TSound> mChangingSound;
    bool mTitleShrunk = false;
    bool mRestoring = false;
    std::shared_ptr<TSound> mPopupSound;
};
