#include <cstdio>

int main() {
    std::puts("Wordgrove is being built.");
    return 0;
}
