// The program of a layer's link check: every object of the layer is linked in with the layers
// below it, and nothing runs.
int main() { return 0; }
