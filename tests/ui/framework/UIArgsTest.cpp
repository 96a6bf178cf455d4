/*
 * Checks how an argument slot turns a std::any into the type that a handler parameter wants. The
 * two helpers make a fresh slot for each check, so no case depends on an earlier one. The pointer
 * test keeps its slots instead and compares addresses.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <string_view>

#include "ui/framework/UIArgs.h"

using LumoUI::UIArgSlot;

namespace {

struct Theme {
    std::string Name;
};

template <class D>
bool Reads(std::any arg, const D& expected) {
    UIArgSlot<D> slot;
    return slot.Read(arg) && slot.Get() == expected;
}

template <class D>
bool Rejects(std::any arg) {
    UIArgSlot<D> slot;
    return !slot.Read(arg);
}

}  // namespace

TEST(UIArgSlot, ConvertsWhatOpenersWriteToWhatHandlersTake) {
    EXPECT_TRUE(Reads<int>(7, 7));
    // To std::any a long is not an int, so this passes only if the slot converts the number.
    EXPECT_TRUE(Reads<int>(7L, 7));
    EXPECT_TRUE(Reads<long long>(7, 7LL));
    EXPECT_TRUE(Reads<float>(2, 2.0f));
    EXPECT_TRUE(Reads<bool>(true, true));
    EXPECT_TRUE(Reads<std::string>("text", std::string("text")));
    EXPECT_TRUE(Reads<std::string>(std::string_view("text"), std::string("text")));
    EXPECT_TRUE(Reads<std::string>(std::string("text"), std::string("text")));

    EXPECT_TRUE(Rejects<int>(std::string("7")));
    EXPECT_TRUE(Rejects<bool>(1));  // a number is not a flag
    EXPECT_TRUE(Rejects<std::string>(7));
    // No std::string can be built from a null pointer, so the slot has to refuse it.
    EXPECT_TRUE(Rejects<std::string>(static_cast<const char*>(nullptr)));
}

TEST(UIArgSlot, APointerArgumentReachesAReferenceParameterWithoutACopy) {
    Theme theme{"Fruit"};
    UIArgSlot<Theme> byRef;
    std::any pointer = &theme;
    ASSERT_TRUE(byRef.Read(pointer));
    // Equal addresses show that the slot refers to the caller's object.
    EXPECT_EQ(&byRef.Get(), &theme);

    UIArgSlot<Theme*> byPointer;
    std::any same = &theme;
    ASSERT_TRUE(byPointer.Read(same));
    EXPECT_EQ(byPointer.Get(), &theme);

    UIArgSlot<Theme*> none;
    // This any holds a std::nullptr_t, not a Theme*, so the slot has to accept that type as well.
    std::any null = nullptr;
    ASSERT_TRUE(none.Read(null));
    EXPECT_EQ(none.Get(), nullptr);

    EXPECT_TRUE(Rejects<Theme>(static_cast<Theme*>(nullptr)));  // nothing to refer to
    EXPECT_TRUE(Rejects<Theme>(std::string("Fruit")));
}
