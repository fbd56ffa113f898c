#pragma once

// Included by exactly one source file of a program (its main, or a file of its own): every `new` and `delete` of the
// program, in the engine, the game and the standard library alike, takes and gives back its blocks from the
// process's LargePageHeap. Never in a library, and not in the sanitizer build, which keeps its own heap to watch.

#include <cstddef>
#include <new>

#include "engine/core/LargePageHeap.h"

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

namespace sortie::engine::detail {
// As the standard's operator new: the new-handler is asked for room until it gives some or there is none.
inline void* ProgramNew(std::size_t size, std::size_t alignment) {
    for (;;) {
        if (void* block = LargePageHeap::Process().Allocate(size, alignment)) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
inline void* ProgramNewOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return ProgramNew(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
inline void ProgramDelete(void* block) noexcept {
    LargePageHeap::Process().Free(block);
}
}  // namespace sortie::engine::detail

void* operator new(std::size_t size) {
    return sortie::engine::detail::ProgramNew(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size) {
    return sortie::engine::detail::ProgramNew(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return sortie::engine::detail::ProgramNewOrNull(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return sortie::engine::detail::ProgramNewOrNull(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return sortie::engine::detail::ProgramNew(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return sortie::engine::detail::ProgramNew(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return sortie::engine::detail::ProgramNewOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return sortie::engine::detail::ProgramNewOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete[](void* block) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    sortie::engine::detail::ProgramDelete(block);
}

#endif
