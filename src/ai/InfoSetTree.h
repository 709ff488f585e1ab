#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SearchRandom;

// The tree of an information-set search. Every card played is seen by every seat, so a node
// stands for the cards played since the search began and holds every deal that agrees with
// them: the searching seat's own later choices do not depend on a deal it cannot see. Each
// edge keeps how often it was tried, how often its card was legal when its node was reached
// (deals differ in what a seat holds), and the total result of both sides.
class InfoSetTree {
public:
    static constexpr int kRoot = 0;

    // Empties the tree down to its root, keeping the memory for about `nodes` nodes.
    void Reset(int nodes);

    // Counts one more chance for each child whose card is in `legal`, and returns the legal
    // cards that have no child yet.
    uint64_t Offer(int node, uint64_t legal);
    bool HasChild(int node, int32_t card) const;
    // The child for the card, made when missing.
    int Expand(int node, int32_t card);
    // Among the children whose card is in `legal` (all of them made), the one of the best upper
    // confidence bound for the side to move: mean + exploration * sqrt(ln(chances) / visits).
    int Select(int node, uint64_t legal, bool bNapoleonSide, double exploration) const;
    // Adds one result to a node reached by the iteration.
    void Update(int node, double napoleonValue, double alliedValue);

    // The root's child tried most often (ties: the lowest card), or -1 without children.
    int32_t MostVisitedCard() const;
    // The root's child of the best mean for the side (ties: the lowest card), or -1.
    int32_t BestMeanCard(bool bNapoleonSide) const;
    int Card(int node) const { return m_Nodes[static_cast<size_t>(node)].card; }
    uint32_t Visits(int node) const { return m_Nodes[static_cast<size_t>(node)].visits; }
    int Size() const { return static_cast<int>(m_Nodes.size()); }

private:
    struct Node {
        uint64_t childCards = 0;  // cards of the children made so far
        int32_t firstChild = -1;
        int32_t nextSibling = -1;
        uint32_t visits = 0;
        uint32_t chances = 0;
        double napoleonSum = 0.0;
        double alliedSum = 0.0;
        int8_t card = -1;
    };
    std::vector<Node> m_Nodes;
};
