/*
 * Pins down when a slot key stops working and how freed slots come back. Insert hands out an index
 * with a generation, Find answers while both still match, and Erase and map[index] go by the bare
 * index. A freed index returns under another generation, and slots reserved up front are filled
 * and refilled without allocating.
 */
#include "engine/SlotMap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

namespace tarvokan::engine {
namespace {

TEST(SlotMapTest, AKeyFindsNothingOnceErasedEvenAfterItsSlotIsTakenAgain) {
    SlotMap<std::string> map;
    const SlotKey first = map.Insert();
    map[first.index] = "first";
    ASSERT_NE(map.Find(first), nullptr);
    EXPECT_EQ(*map.Find(first), "first");

    map.Erase(first.index);
    EXPECT_EQ(map.Find(first), nullptr);
    // Erasing twice frees the slot once: otherwise two inserts would share it.
    map.Erase(first.index);

    const SlotKey heir = map.Insert();
    const SlotKey other = map.Insert();
    EXPECT_EQ(heir.index, first.index);
    EXPECT_NE(other.index, heir.index);
    EXPECT_NE(heir.generation, first.generation);
    EXPECT_EQ(map.Find(first), nullptr);
    EXPECT_NE(map.Find(heir), nullptr);
    // The freed slot keeps what its last occupant left, for the owner to reuse.
    EXPECT_EQ(map[heir.index], "first");
}

TEST(SlotMapTest, KeysThatNameNoSlotFindNothing) {
    SlotMap<int> map;
    const SlotKey key = map.Insert();
    // Besides the default key, each stranger changes one part of the live key: generation 0, the
    // next index, or the next generation.
    for (const SlotKey stranger : {SlotKey{}, SlotKey{key.index, 0}, SlotKey{key.index + 1, key.generation},
                                   SlotKey{key.index, key.generation + 1}}) {
        EXPECT_EQ(map.Find(stranger), nullptr) << stranger.index << "/" << stranger.generation;
    }
    EXPECT_NE(map.Find(key), nullptr);
}

TEST(SlotMapTest, ReservedSlotsAreTakenLowestFirstWithoutAllocating) {
    SlotMap<int> map;
    map.Reserve(4);
    std::vector<SlotKey> keys;
    // Room for the keys is taken before the counting starts, so push_back adds nothing and a
    // counted allocation would come from the map.
    keys.reserve(4);
    const testing::AllocationScope scope;
    for (int i = 0; i < 4; ++i) keys.push_back(map.Insert());
    for (const SlotKey key : keys) map.Erase(key.index);
    for (int i = 0; i < 4; ++i) map.Insert();
    EXPECT_EQ(scope.Allocations(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(keys[static_cast<std::size_t>(i)].index, static_cast<std::uint32_t>(i));
    EXPECT_EQ(map.Size(), 4u);
}

}  // namespace
}  // namespace tarvokan::engine
