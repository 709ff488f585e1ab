#include <gtest/gtest.h>

#include "ai/InfoSetTree.h"
#include "ai/SearchRules.h"

namespace {

// Two children of the root, 1 good for the Napoleon's side and 2 good for the allied forces,
// each tried twice.
InfoSetTree TwoChildren() {
    InfoSetTree tree;
    tree.Reset(8);
    const uint64_t both = cardset::Bit(1) | cardset::Bit(2);
    tree.Offer(InfoSetTree::kRoot, both);
    const int one = tree.Expand(InfoSetTree::kRoot, 1);
    tree.Offer(InfoSetTree::kRoot, both);
    const int two = tree.Expand(InfoSetTree::kRoot, 2);
    for (int k = 0; k < 2; ++k) {
        tree.Offer(InfoSetTree::kRoot, both);
        tree.Update(one, 1.1, 0.1);
        tree.Update(two, 0.05, 1.15);
    }
    return tree;
}

TEST(InfoSetTreeTest, OffersTheLegalCardsWithoutAChild) {
    InfoSetTree tree = TwoChildren();
    EXPECT_EQ(tree.Offer(InfoSetTree::kRoot, cardset::Bit(1) | cardset::Bit(2) | cardset::Bit(7)),
              cardset::Bit(7));
    EXPECT_EQ(tree.Offer(InfoSetTree::kRoot, cardset::Bit(2)), 0u);
    // Expanding a card that has a child finds that child.
    EXPECT_EQ(tree.Size(), 3);
    EXPECT_EQ(tree.Card(tree.Expand(InfoSetTree::kRoot, 2)), 2);
    EXPECT_EQ(tree.Size(), 3);
}

// The bound is taken for the side to move, and only among the cards legal in this deal.
TEST(InfoSetTreeTest, SelectsForTheSideToMoveAmongTheLegalCards) {
    const InfoSetTree tree = TwoChildren();
    const uint64_t both = cardset::Bit(1) | cardset::Bit(2);
    EXPECT_EQ(tree.Card(tree.Select(InfoSetTree::kRoot, both, true, 0.7)), 1);
    EXPECT_EQ(tree.Card(tree.Select(InfoSetTree::kRoot, both, false, 0.7)), 2);
    EXPECT_EQ(tree.Card(tree.Select(InfoSetTree::kRoot, cardset::Bit(2), true, 0.7)), 2);
    EXPECT_EQ(tree.Select(InfoSetTree::kRoot, cardset::Bit(5), true, 0.7), -1);
}

// The exploration term of a child counts the deals in which its card was legal, not the visits
// of its node: a card that was out of reach in most deals is not explored the more for it.
TEST(InfoSetTreeTest, ExplorationCountsOnlyTheChancesOfAChild) {
    InfoSetTree tree;
    tree.Reset(8);
    const uint64_t both = cardset::Bit(1) | cardset::Bit(2);
    tree.Offer(InfoSetTree::kRoot, both);
    const int one = tree.Expand(InfoSetTree::kRoot, 1);
    for (int k = 0; k < 100; ++k) {
        tree.Update(one, 0.4, 0.8);
        tree.Offer(InfoSetTree::kRoot, cardset::Bit(1));
    }
    // Then card 1 was never legal again, card 2 in 10,000 deals.
    const int two = tree.Expand(InfoSetTree::kRoot, 2);
    for (int k = 0; k < 10000; ++k) {
        tree.Update(two, 0.56, 0.64);
        tree.Offer(InfoSetTree::kRoot, cardset::Bit(2));
    }
    // Card 1: 0.4 + 0.7 sqrt(ln 101 / 100) = 0.55 < card 2: 0.56 + 0.7 sqrt(ln 10001 / 10000)
    // = 0.58; by the node's 10,100 visits card 1 would get 0.61.
    EXPECT_EQ(tree.Card(tree.Select(InfoSetTree::kRoot, both, true, 0.7)), 2);
    EXPECT_EQ(tree.MostVisitedCard(), 2);
}

TEST(InfoSetTreeTest, MostVisitedTiesGoToTheLowestCard) {
    InfoSetTree tree;
    tree.Reset(4);
    EXPECT_EQ(tree.MostVisitedCard(), -1);
    for (int32_t card : {9, 4, 6}) {
        tree.Update(tree.Expand(InfoSetTree::kRoot, card), 1.0, 0.0);
    }
    EXPECT_EQ(tree.MostVisitedCard(), 4);
}

}  // namespace
