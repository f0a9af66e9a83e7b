/*
 * Builds a ticket as a small tree of windows: a container, the train or plane picture in it, and
 * the text lines on the picture. MakeTicket chooses the picture, texts and colours from the
 * TTicket values alone, and AddLine turns each line into a text window at a fixed place. Texts go
 * through Label, which looks them up in the platform's string table. The container is fitted last
 * and returned without a parent, so the caller has to take it over.
 */
#include "career/WorldMapTicket.h"

#include "core/base/Geometry.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"

#include <cstdio>

namespace {

constexpr const char kFont[] = "fonts/cbox.mvec";
constexpr int kCentred = 5;

const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const TColor kShortRed(0.8f, 0.0f, 0.0f, 1.0f);
const TColor kParchment(237, 225, 176, 255);
const TColor kDaysBlue(0, 129, 170, 255);

// Without a platform or string table the label's key itself is shown, and the argument is dropped.
TString Label(const char* label, const TString& argument = TString())
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label, argument) : TString(label);
}

struct TLine {
    TString text;
    int width, height, align, size;
    TColor colour;
    TPoint at;
};

// A text that the ticket refuses has no owner and is deleted here.
void AddLine(TWindow* ticket, const TLine& line)
{
    // The ticket is a tooltip drawn over the map each frame, not a texture.
    auto* text = new TText(false);
    text->Setup(line.text, line.width, line.height, line.align, kFont, line.size, &line.colour);
    text->MoveTo(line.at.x, line.at.y);
    if (!ticket->AddChild(text, true))
        delete text;
}

}  // namespace

TWindow* MakeTicket(const TTicket& ticket)
{
    auto* container = new TWindow();
    auto* picture = new TImage(true);
    picture->SetName("ticket");
    const char* image = ticket.vehicle != 0 ? "gui/worldmap/ticket_plane.png" : "gui/worldmap/ticket_train.png";
    picture->SetTexture(TTexture::Get(image, 0), 1.0f);
    // If the picture is refused, the texts are added straight to the container, so the ticket
    // still carries its information.
    if (!container->AddChild(picture, true)) {
        delete picture;
        picture = nullptr;
    }
    TWindow* parent = picture ? static_cast<TWindow*>(picture) : container;
    // Money equal to the price is enough, as in the map's BuyTicket: 100 against a price of 100
    // stays black, 99 turns red.
    const bool shortOfMoney = ticket.money < ticket.price;
    // The markup takes 23 characters and an int at most 11, so with the closing null 35 of the 48
    // bytes are needed.
    char days[48];
    std::snprintf(days, sizeof days, "<font size='40'>%d</font>", ticket.days);
    // The price sits below the title's band, the day word is centred under
    // the number in a box wide enough for "days".
    AddLine(parent, {Label("ticket_price", TString::Format("%d", ticket.price)), 150, 130, 0, 40,
                     shortOfMoney ? kShortRed : kBlack, {35, 23}});
    AddLine(parent, {Label("ticket"), 150, 40, 0, 25, kParchment, {45, 1}});
    AddLine(parent, {TString(days), 150, 40, 0, 40, kDaysBlue, {185, 21}});
    // The plural starts at 2; both 0 and 1 take the singular label.
    AddLine(parent, {Label(ticket.days > 1 ? "ticket_days" : "ticket_day"), 60, 22, kCentred, 19, kBlack, {160, 52}});
    if (shortOfMoney)
        AddLine(parent, {Label("ticket_nomoney"), 150, 30, 0, 15, kParchment, {30, 68}});
    container->FitToChildren();
    return container;
}
