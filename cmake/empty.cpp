// Keeps a layer library valid while its folder is still empty.
namespace { [[maybe_unused]] int wg_empty_layer = 0; }
