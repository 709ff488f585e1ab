#pragma once

// How much a searching decision may spend. The counts fix the result; the time cap only stops a
// search that would otherwise hold up the table (it writes a line when it does).
struct SearchBudget {
    // Card play: playouts per decision, shared among the legal cards, each deal tried with
    // every legal card.
    int playouts = 4800;
    int minDeals = 24;
    int maxDeals = 750;
    // Bidding, the adjutant card and the discards: deals per candidate.
    int openingDeals = 256;
    double timeCapSeconds = 1.0;
};
