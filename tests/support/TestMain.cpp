#include <gtest/gtest.h>

// Test executables share this main: it keeps the console quiet apart from gtest's own output.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
