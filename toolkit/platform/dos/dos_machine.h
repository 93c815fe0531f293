// The machine's services as the DOS programs call them, the tools' DOS
// layer and the DOS test helpers alike: a software interrupt with its
// registers and flags, a byte of another segment, a near pointer's offset.
#pragma once

#include <cstdint>

#include "dos_services.h"

namespace toolkit::dos {

// The registers an interrupt takes and gives, and the flags it answers in.
struct Registers {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    bool carry = false;
    bool zero = false;
};

constexpr std::uint8_t dosServices = DOS_SERVICES;
constexpr std::uint8_t keyboardServices = BIOS_KEYBOARD_SERVICES;
constexpr std::uint8_t videoServices = BIOS_VIDEO_SERVICES;
constexpr std::uint8_t multiplexServices = MULTIPLEX_SERVICES;

// AX for a function (in AH) and its subfunction or value (in AL).
constexpr std::uint16_t function(std::uint8_t number, std::uint8_t value = 0) {
    return std::uint16_t((unsigned(number) << 8U) | value);
}

template <std::uint8_t vector>
Registers interrupt(Registers r) {
    std::uint8_t carry = 0;
    std::uint8_t zero = 0;
    asm volatile("int %[vector]\n\tsetc %[carry]\n\tsetz %[zero]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx),
                   "+d"(r.dx), [carry] "=qm"(carry), [zero] "=qm"(zero)
                 : [vector] "i"(vector)
                 : "memory", "cc");
    // cppcheck-suppress knownConditionTrueFalse ; set by the interrupt
    r.carry = carry != 0;
    // cppcheck-suppress knownConditionTrueFalse ; set by the interrupt
    r.zero = zero != 0;
    return r;
}

inline Registers callDos(Registers r) { return interrupt<dosServices>(r); }
inline Registers callKeyboard(Registers r) { return interrupt<keyboardServices>(r); }
inline Registers callMultiplex(Registers r) { return interrupt<multiplexServices>(r); }

constexpr std::uint8_t high(std::uint16_t word) { return std::uint8_t(word >> 8U); }
constexpr std::uint8_t low(std::uint16_t word) { return std::uint8_t(word & 0xFFU); }

// A near pointer is the offset within the program's one segment.
inline std::uint16_t offsetOf(const void* pointer) {
    return std::uint16_t(reinterpret_cast<std::uintptr_t>(pointer));
}

// A byte of another segment: the environment block, the BIOS data, the
// video memory.
inline std::uint8_t farByte(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value = 0;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(std::uint32_t(offset))
                 : "memory");
    return value;
}

inline std::uint16_t farWord(std::uint16_t segment, std::uint16_t offset) {
    return std::uint16_t(farByte(segment, offset) |
                         (unsigned(farByte(segment, std::uint16_t(offset + 1U))) << 8U));
}

}  // namespace toolkit::dos
