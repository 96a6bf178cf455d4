#include <cstdio>

int main() {
    std::puts("wordgrove-tool");
    return 0;
}
