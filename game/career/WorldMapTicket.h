// The ticket that a world-map stamp shows under the mouse: the journey's
// price (red, with a warning below, when the money is short), its days and
// the train or the plane.
#pragma once

class TWindow;

struct TTicket {
    int days = 0;
    int price = 0;
    // 0 the train, any other the plane.
    int vehicle = 0;
    // The player's money when the map was built.
    int money = 0;
};

// A new plain window holding the ticket's picture and texts, fitted to them.
TWindow* MakeTicket(const TTicket& ticket);
