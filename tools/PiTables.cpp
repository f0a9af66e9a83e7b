// Writes Blowfish's initial tables as a C++ header: the P-array and the four
// S-boxes are the hexadecimal digits of pi after the point, in that order.
// Pi is computed here rather than copied: Machin's formula
//   pi = 16 arctan(1/5) - 4 arctan(1/239)
// in fixed point with 32-bit words.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPWords = 18;
constexpr int kSBoxes = 4;
constexpr int kSBoxWords = 256;
constexpr int kTableWords = kPWords + kSBoxes * kSBoxWords;
// Every division truncates; a few extra words keep the rounding errors of
// some ten thousand series terms well away from the words we write.
constexpr int kGuardWords = 4;

// Word 0 is the integer part, words 1.. the fraction, most significant first.
using Fixed = std::vector<uint32_t>;

Fixed MakeFixed(uint32_t integerPart)
{
    Fixed x(1 + kTableWords + kGuardWords, 0);
    x[0] = integerPart;
    return x;
}

// Returns false when the quotient is zero.
bool DivideBy(Fixed& x, uint32_t divisor)
{
    uint64_t remainder = 0;
    bool nonZero = false;
    for (uint32_t& word : x) {
        uint64_t current = (remainder << 32) | word;
        word = uint32_t(current / divisor);
        remainder = current % divisor;
        nonZero |= word != 0;
    }
    return nonZero;
}

void MultiplyBy(Fixed& x, uint32_t factor)
{
    uint64_t carry = 0;
    for (size_t i = x.size(); i-- > 0;) {
        uint64_t product = uint64_t(x[i]) * factor + carry;
        x[i] = uint32_t(product);
        carry = product >> 32;
    }
}

void Add(Fixed& sum, const Fixed& term)
{
    uint64_t carry = 0;
    for (size_t i = sum.size(); i-- > 0;) {
        uint64_t total = uint64_t(sum[i]) + term[i] + carry;
        sum[i] = uint32_t(total);
        carry = total >> 32;
    }
}

void Subtract(Fixed& difference, const Fixed& term)
{
    uint64_t borrow = 0;
    for (size_t i = difference.size(); i-- > 0;) {
        uint64_t subtrahend = uint64_t(term[i]) + borrow;
        borrow = difference[i] < subtrahend ? 1 : 0;
        difference[i] = uint32_t((uint64_t(difference[i]) + (borrow << 32)) - subtrahend);
    }
}

// arctan(1/x) = 1/x - 1/(3 x^3) + 1/(5 x^5) - ...
Fixed ArctanOfInverse(uint32_t x)
{
    Fixed sum = MakeFixed(0);
    Fixed power = MakeFixed(1);
    DivideBy(power, x);
    for (uint32_t k = 0;; ++k) {
        Fixed term = power;
        if (!DivideBy(term, 2 * k + 1))
            break;
        if (k % 2 == 0)
            Add(sum, term);
        else
            Subtract(sum, term);
        if (!DivideBy(power, x * x))
            break;
    }
    return sum;
}

Fixed ComputePi()
{
    Fixed pi = ArctanOfInverse(5);
    MultiplyBy(pi, 16);
    Fixed small = ArctanOfInverse(239);
    MultiplyBy(small, 4);
    Subtract(pi, small);
    return pi;
}

void WriteWords(FILE* out, const uint32_t* words, int count, const char* indent)
{
    for (int i = 0; i < count; ++i) {
        if (i % 6 == 0)
            std::fprintf(out, "%s", indent);
        std::fprintf(out, "0x%08X,%s", words[i], (i % 6 == 5 || i == count - 1) ? "\n" : " ");
    }
}

bool WriteHeader(const char* path, const Fixed& pi)
{
    FILE* out = std::fopen(path, "w");
    if (!out)
        return false;
    const uint32_t* fraction = pi.data() + 1;
    std::fprintf(out,
                 "// Generated at build time by vl_pi_tables: Blowfish's initial tables,\n"
                 "// the hexadecimal digits of pi after the point. Do not edit.\n"
                 "#pragma once\n\n#include <cstdint>\n\n");
    std::fprintf(out, "inline constexpr uint32_t kBlowfishInitialP[%d] = {\n", kPWords);
    WriteWords(out, fraction, kPWords, "    ");
    std::fprintf(out, "};\n\ninline constexpr uint32_t kBlowfishInitialS[%d][%d] = {\n", kSBoxes, kSBoxWords);
    for (int box = 0; box < kSBoxes; ++box) {
        std::fprintf(out, "    {\n");
        WriteWords(out, fraction + kPWords + box * kSBoxWords, kSBoxWords, "        ");
        std::fprintf(out, "    },\n");
    }
    std::fprintf(out, "};\n");
    bool written = !std::ferror(out);
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output header>\n", argv[0]);
        return 2;
    }
    Fixed pi = ComputePi();
    if (pi[0] != 3) {
        std::fprintf(stderr, "vl_pi_tables: integer part of pi came out as %u\n", pi[0]);
        return 1;
    }
    if (!WriteHeader(argv[1], pi)) {
        std::fprintf(stderr, "vl_pi_tables: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
