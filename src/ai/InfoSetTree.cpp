/*
 * Keeps a search tree of played cards in one vector, with nodes linked by index and carrying
 * visits, chances and a value sum for each side. Reset must come first, since it makes the root.
 * At a node, Offer credits a chance to the children legal in the current deal and returns the
 * legal cards without a child; Expand adds one of those, while Select chooses among the existing
 * children. Update books a result on one node, and the root's children finally give the card by
 * visits or by mean.
 */
#include "ai/InfoSetTree.h"

#include <cmath>
#include <limits>

#include "ai/SearchRules.h"

void InfoSetTree::Reset(int nodes) {
    m_Nodes.clear();
    m_Nodes.reserve(static_cast<size_t>(nodes > 0 ? nodes : 1));
    m_Nodes.push_back(Node{});
}

uint64_t InfoSetTree::Offer(int node, uint64_t legal) {
    for (int c = m_Nodes[static_cast<size_t>(node)].firstChild; c >= 0;
         c = m_Nodes[static_cast<size_t>(c)].nextSibling) {
        Node& child = m_Nodes[static_cast<size_t>(c)];
        if ((legal & cardset::Bit(child.card)) != 0) {
            ++child.chances;
        }
    }
    return legal & ~m_Nodes[static_cast<size_t>(node)].childCards;
}

bool InfoSetTree::HasChild(int node, int32_t card) const {
    return (m_Nodes[static_cast<size_t>(node)].childCards & cardset::Bit(card)) != 0;
}

int InfoSetTree::Expand(int node, int32_t card) {
    for (int c = m_Nodes[static_cast<size_t>(node)].firstChild; c >= 0;
         c = m_Nodes[static_cast<size_t>(c)].nextSibling) {
        if (m_Nodes[static_cast<size_t>(c)].card == card) {
            return c;
        }
    }
    Node child;
    child.card = static_cast<int8_t>(card);
    child.chances = 1;  // the chance it is made in
    child.nextSibling = m_Nodes[static_cast<size_t>(node)].firstChild;
    const int index = static_cast<int>(m_Nodes.size());
    m_Nodes.push_back(child);
    // Looked up only now, because push_back may move the nodes and would leave an earlier
    // reference dangling.
    Node& parent = m_Nodes[static_cast<size_t>(node)];
    parent.firstChild = index;
    parent.childCards |= cardset::Bit(card);
    return index;
}

// Scores by mean plus an exploration bonus that grows with chances and shrinks with visits. A sum
// of 6 in 10 visits, 20 chances and exploration 0.7 give 0.6 + 0.38 = 0.98. Returns -1 if no child
// is legal.
int InfoSetTree::Select(int node, uint64_t legal, bool bNapoleonSide, double exploration) const {
    int best = -1;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (int c = m_Nodes[static_cast<size_t>(node)].firstChild; c >= 0;
         c = m_Nodes[static_cast<size_t>(c)].nextSibling) {
        const Node& child = m_Nodes[static_cast<size_t>(c)];
        if ((legal & cardset::Bit(child.card)) == 0) {
            continue;
        }
        const double visits = child.visits > 0 ? child.visits : 1.0;
        const double sum = bNapoleonSide ? child.napoleonSum : child.alliedSum;
        const double chances = child.chances > 1 ? child.chances : 1.0;
        const double score = sum / visits + exploration * std::sqrt(std::log(chances) / visits);
        // Ties go to the lower card, whatever order the children were made in.
        if (score > bestScore || (best >= 0 && score == bestScore && child.card < Card(best))) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

void InfoSetTree::Update(int node, double napoleonValue, double alliedValue) {
    Node& n = m_Nodes[static_cast<size_t>(node)];
    ++n.visits;
    n.napoleonSum += napoleonValue;
    n.alliedSum += alliedValue;
}

// Equal visits go to the lower card, so the order of expansion does not matter; a root without
// children gives -1.
int32_t InfoSetTree::MostVisitedCard() const {
    int32_t card = -1;
    uint32_t most = 0;
    for (int c = m_Nodes[kRoot].firstChild; c >= 0;
         c = m_Nodes[static_cast<size_t>(c)].nextSibling) {
        const Node& child = m_Nodes[static_cast<size_t>(c)];
        if (card < 0 || child.visits > most || (child.visits == most && child.card < card)) {
            card = child.card;
            most = child.visits;
        }
    }
    return card;
}

int32_t InfoSetTree::BestMeanCard(bool bNapoleonSide) const {
    int32_t card = -1;
    double best = 0.0;
    for (int c = m_Nodes[kRoot].firstChild; c >= 0;
         c = m_Nodes[static_cast<size_t>(c)].nextSibling) {
        const Node& child = m_Nodes[static_cast<size_t>(c)];
        // Unvisited children have no mean, and skipping them avoids dividing by zero.
        if (child.visits == 0) {
            continue;
        }
        const double mean = (bNapoleonSide ? child.napoleonSum : child.alliedSum) / child.visits;
        if (card < 0 || mean > best || (mean == best && child.card < card)) {
            card = child.card;
            best = mean;
        }
    }
    return card;
}
