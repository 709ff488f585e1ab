#include <cstdio>

int main() {
    std::puts("ナポレオン");
    return 0;
}
