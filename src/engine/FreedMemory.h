#pragma once
// Hands the pages the allocator holds free back to the system. Freed blocks in the middle of
// the heap stay resident for later allocations until then; a caller that has just let go of a
// lot that will not soon be needed again (a closed screen's textures) calls this. It costs a
// walk over the heap's free lists, well under a millisecond for the app's heap; where the C
// library offers no such call it does nothing.
namespace engine {

void ReturnFreedMemory();

}  // namespace engine
