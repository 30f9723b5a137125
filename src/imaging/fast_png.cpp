#include "imaging/fast_png.h"

#include "imaging/picture_error.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace fotelle {

namespace {

// Rows are filtered and coded a band of about this many bytes at a time: the
// band stays in the processor's cache between its passes, and each band gets
// Huffman codes of its own.
constexpr size_t kBandBytes = size_t(256) << 10;
constexpr int kMaxCodeBits = 15;
// Literal and length symbols (0-255 bytes, 256 end of block, 257-285 lengths).
constexpr int kSymbols = 286;
constexpr int kEndOfBlock = 256;
// A repeat shorter than this is cheaper as literals than as a length code.
constexpr size_t kMinRun = 8;
constexpr size_t kMaxMatch = 258;

// Deflate's length symbols: base length and extra bits of symbols 257-285.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

struct LengthCode {
  uint8_t symbol;  // 0-28, for symbol 257 + symbol
  uint8_t extraBits;
  uint16_t extra;
};

const std::array<LengthCode, kMaxMatch + 1>& lengthCodes() {
  static const auto table = [] {
    std::array<LengthCode, kMaxMatch + 1> t{};
    for (int s = 0; s < 29; ++s) {
      const int last = s == 28 ? 258 : kLengthBase[size_t(s) + 1] - 1;
      for (int length = kLengthBase[size_t(s)]; length <= last; ++length) {
        t[size_t(length)] = {uint8_t(s), kLengthExtra[size_t(s)],
                             uint16_t(length - kLengthBase[size_t(s)])};
      }
    }
    return t;
  }();
  return table;
}

uint32_t reversedBits(uint32_t code, int bits) {
  uint32_t r = 0;
  for (int i = 0; i < bits; ++i, code >>= 1) r = (r << 1) | (code & 1);
  return r;
}

// Code lengths of an optimal prefix code for `freq`, none over kMaxCodeBits:
// Huffman's two queues over the weights sorted; when the tree is too deep the
// weights are halved (kept above zero) and the code made again.
void codeLengths(std::array<uint32_t, kSymbols> freq, std::array<uint8_t, kSymbols>& lengths) {
  lengths.fill(0);
  for (;;) {
    std::vector<int> leaves;
    for (int s = 0; s < kSymbols; ++s) {
      if (freq[size_t(s)] != 0) leaves.push_back(s);
    }
    if (leaves.size() == 1) {
      lengths[size_t(leaves[0])] = 1;
      return;
    }
    std::sort(leaves.begin(), leaves.end(),
              [&](int a, int b) { return freq[size_t(a)] < freq[size_t(b)]; });
    const size_t n = leaves.size();
    // Nodes 0..n-1 are the leaves in weight order, n.. the joined ones.
    std::vector<uint64_t> weight(2 * n - 1);
    std::vector<int> parent(2 * n - 1, -1);
    for (size_t i = 0; i < n; ++i) weight[i] = freq[size_t(leaves[i])];
    size_t nextLeaf = 0, nextJoined = n, made = n;
    auto takeLightest = [&] {
      const bool leaf =
          nextLeaf < n && (nextJoined == made || weight[nextLeaf] <= weight[nextJoined]);
      return leaf ? nextLeaf++ : nextJoined++;
    };
    while (made < 2 * n - 1) {
      const size_t a = takeLightest(), b = takeLightest();
      weight[made] = weight[a] + weight[b];
      parent[a] = parent[b] = int(made);
      ++made;
    }
    std::vector<int> depth(2 * n - 1, 0);
    int deepest = 0;
    for (size_t i = 2 * n - 1; i-- > 0;) {
      if (parent[i] >= 0) depth[i] = depth[size_t(parent[i])] + 1;
      if (i < n) deepest = std::max(deepest, depth[i]);
    }
    if (deepest <= kMaxCodeBits) {
      for (size_t i = 0; i < n; ++i) lengths[size_t(leaves[i])] = uint8_t(depth[i]);
      return;
    }
    for (uint32_t& f : freq) {
      if (f != 0) f = (f >> 1) | 1;
    }
  }
}

// The canonical codes of `lengths`, bit-reversed as deflate sends them.
void canonicalCodes(const std::array<uint8_t, kSymbols>& lengths,
                    std::array<uint32_t, kSymbols>& codes) {
  std::array<int, kMaxCodeBits + 1> count{};
  for (const uint8_t l : lengths) ++count[l];
  count[0] = 0;
  std::array<uint32_t, kMaxCodeBits + 1> next{};
  uint32_t code = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
    code = (code + uint32_t(count[size_t(bits) - 1])) << 1;
    next[size_t(bits)] = code;
  }
  for (int s = 0; s < kSymbols; ++s) {
    const int l = lengths[size_t(s)];
    codes[size_t(s)] = l == 0 ? 0 : reversedBits(next[size_t(l)]++, l);
  }
}

// Writes bits into a byte array, first bits in the low bits of each byte, as
// deflate packs them. The caller makes room before each band.
class BitWriter {
 public:
  explicit BitWriter(QByteArray& out) : out_(out) {}
  // Room for `bytes` more bytes (and the spill of a whole word).
  void reserve(size_t bytes) {
    const qsizetype needed = qsizetype(pos_ + bytes + 8);
    if (out_.size() < needed) out_.resize(std::max(needed, out_.size() * 3 / 2));
    p_ = reinterpret_cast<uint8_t*>(out_.data());
  }
  void put(uint32_t bits, int count) {
    acc_ |= uint64_t(bits) << count_;
    count_ += count;
    if (count_ >= 32) {
      uint8_t* at = p_ + pos_;
      at[0] = uint8_t(acc_), at[1] = uint8_t(acc_ >> 8), at[2] = uint8_t(acc_ >> 16),
      at[3] = uint8_t(acc_ >> 24);
      pos_ += 4;
      acc_ >>= 32;
      count_ -= 32;
    }
  }
  // Writes out the whole bytes; fewer than 8 bits stay for the next put.
  void flushBytes() {
    while (count_ >= 8) {
      p_[pos_++] = uint8_t(acc_);
      acc_ >>= 8;
      count_ -= 8;
    }
  }
  // Pads the last byte with zeros (the end of the deflate stream).
  void alignToByte() {
    flushBytes();
    if (count_ > 0) {
      p_[pos_++] = uint8_t(acc_);
      acc_ = 0;
      count_ = 0;
    }
  }
  void putByte(uint8_t b) { p_[pos_++] = b; }
  size_t pos() const { return pos_; }
  void finish() { out_.resize(qsizetype(pos_)); }
  QByteArray& bytes() { return out_; }

 private:
  QByteArray& out_;
  uint8_t* p_ = nullptr;
  size_t pos_ = size_t(out_.size());
  uint64_t acc_ = 0;
  int count_ = 0;
};

void putBigEndian(BitWriter& w, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) w.putByte(uint8_t(v >> shift));
}

// A chunk from its type on: length and type are written around it, then the CRC.
class Chunk {
 public:
  // Room for the chunk's head and a small payload (a header chunk, the
  // stream's head and checksum); a band's data makes room of its own.
  Chunk(BitWriter& w, const char* type) : w_(w) {
    w_.reserve(64);
    start_ = w_.pos();
    putBigEndian(w_, 0);  // the length, once known
    for (int i = 0; i < 4; ++i) w_.putByte(uint8_t(type[i]));
  }
  void end() {
    w_.reserve(4);
    auto* data = reinterpret_cast<uint8_t*>(w_.bytes().data());
    const size_t length = w_.pos() - start_ - 8;
    for (int i = 0; i < 4; ++i) data[start_ + size_t(i)] = uint8_t(length >> (24 - 8 * i));
    const uLong crc = crc32(crc32(0, nullptr, 0), data + start_ + 4, uInt(length + 4));
    putBigEndian(w_, uint32_t(crc));
  }

 private:
  BitWriter& w_;
  size_t start_ = 0;
};

bool opaque(const Bitmap32& bitmap) {
  const uint32_t* p = bitmap.constBits();
  const int64_t count = bitmap.pixelCount();
  uint32_t all = 0xFFFFFFFFu;
  for (int64_t i = 0; i < count; ++i) all &= p[i];
  return (all >> 24) == 0xFF;
}

// One row in PNG byte order with the Sub filter (each byte less the same
// channel of the pixel before), its filter byte first.
void filterRow(const uint32_t* pixels, int width, bool alpha, uint8_t* out) {
  *out++ = 1;
  uint32_t before = 0;
  for (int x = 0; x < width; ++x) {
    const uint32_t p = pixels[x];
    *out++ = uint8_t((p >> 16) - (before >> 16));
    *out++ = uint8_t((p >> 8) - (before >> 8));
    *out++ = uint8_t(p - before);
    if (alpha) *out++ = uint8_t((p >> 24) - (before >> 24));
    before = p;
  }
}

uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A run of one repeated byte inside a band, coded as lengths at distance 1
// after its first byte, which stays a literal.
struct Run {
  size_t start;   // the first repeated byte after the literal one
  size_t length;  // at least kMinRun
};

// Finds runs of at least kMinRun + 1 equal bytes by looking at every eighth
// position (a run of 16 always covers one such word, shorter ones are found
// when they happen to), which keeps the search far below the cost of coding.
void findRuns(const uint8_t* b, size_t n, std::vector<Run>& runs) {
  runs.clear();
  size_t done = 0;  // bytes before this are literals already or in a run
  for (size_t k = 8; k + 8 <= n; k += 8) {
    if (k < done) continue;
    const uint64_t word = load64(b + k);
    if (word != uint64_t(b[k]) * 0x0101010101010101ull) continue;
    const uint8_t v = b[k];
    size_t first = k;  // the run's literal byte
    while (first > done && b[first - 1] == v) --first;
    size_t end = k + 8;
    while (end < n && b[end] == v) ++end;
    if (end - (first + 1) >= kMinRun) {
      runs.push_back({first + 1, end - (first + 1)});
      done = end;
    }
  }
}

// Counts each byte of the band, four tables at once so that repeated bytes do
// not wait on each other's counts.
void countBytes(const uint8_t* b, size_t n, std::array<uint32_t, kSymbols>& freq) {
  std::array<std::array<uint32_t, 256>, 4> t{};
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    ++t[0][b[i]], ++t[1][b[i + 1]], ++t[2][b[i + 2]], ++t[3][b[i + 3]];
  }
  for (; i < n; ++i) ++t[0][b[i]];
  for (size_t v = 0; v < 256; ++v) freq[v] = t[0][v] + t[1][v] + t[2][v] + t[3][v];
}

// The lengths that code a run: matches of at most kMaxMatch, none shorter
// than three.
template <typename Use>
void eachMatch(size_t run, Use use) {
  while (run >= 3) {
    size_t m = std::min(run, kMaxMatch);
    if (run - m > 0 && run - m < 3) m = run - 3;
    use(m);
    run -= m;
  }
}

// One dynamic deflate block of the band: its bytes as literals but for the
// runs; `freq` counts every byte of the band.
void writeBlock(BitWriter& w, const uint8_t* b, size_t n, const std::vector<Run>& runs,
                std::array<uint32_t, kSymbols> freq, bool last) {
  const auto& lengthTable = lengthCodes();
  for (const Run& r : runs) {
    const uint8_t v = b[r.start];
    size_t coded = 0;
    eachMatch(r.length, [&](size_t m) {
      ++freq[257 + size_t(lengthTable[m].symbol)];
      coded += m;
    });
    freq[v] -= uint32_t(coded);  // the rest of a run (under three) stays literal
  }
  freq[kEndOfBlock] = 1;
  std::array<uint8_t, kSymbols> lengths;
  codeLengths(freq, lengths);
  std::array<uint32_t, kSymbols> codes;
  canonicalCodes(lengths, codes);
  // A length's whole code: its symbol, its extra bits, then distance code 0
  // (distance 1), a single-bit code of zero.
  std::array<uint32_t, kMaxMatch + 1> matchBits{};
  std::array<uint8_t, kMaxMatch + 1> matchCount{};
  for (size_t m = 3; m <= kMaxMatch; ++m) {
    const LengthCode& c = lengthTable[m];
    const size_t symbol = 257 + c.symbol;
    if (lengths[symbol] == 0) continue;
    matchBits[m] = codes[symbol] | (uint32_t(c.extra) << lengths[symbol]);
    matchCount[m] = uint8_t(lengths[symbol] + c.extraBits + 1);
  }
  // Literals two at a time: two codes of at most 15 bits fit one put.
  const auto literals = [&](size_t from, size_t to) {
    size_t i = from;
    for (; i + 2 <= to; i += 2) {
      const uint8_t x = b[i], y = b[i + 1];
      w.put(codes[x] | (codes[y] << lengths[x]), lengths[x] + lengths[y]);
    }
    if (i < to) w.put(codes[b[i]], lengths[b[i]]);
  };

  // Header, then every code length as a 4-bit code: the code-length code gives
  // symbols 0-15 four bits each and leaves the repeat symbols 16-18 out.
  w.reserve(n * 2 + 512);  // a literal takes at most 15 bits
  w.put(last ? 1 : 0, 1);
  w.put(2, 2);                                           // dynamic Huffman codes
  w.put(kSymbols - 257, 5);                              // HLIT
  w.put(0, 5);                                           // HDIST: one distance code
  w.put(19 - 4, 4);                                      // HCLEN: all nineteen code-length lengths
  for (int i = 0; i < 19; ++i) w.put(i < 3 ? 0 : 4, 3);  // order 16, 17, 18, 0, 8, 7, ...
  for (int s = 0; s < kSymbols; ++s) w.put(reversedBits(lengths[size_t(s)], 4), 4);
  w.put(reversedBits(1, 4), 4);  // the distance code is one bit long
  size_t at = 0;
  for (const Run& r : runs) {
    literals(at, r.start);
    size_t coded = 0;
    eachMatch(r.length, [&](size_t m) {
      w.put(matchBits[m], matchCount[m]);
      coded += m;
    });
    at = r.start + coded;
  }
  literals(at, n);
  w.put(codes[kEndOfBlock], lengths[kEndOfBlock]);
}

}  // namespace

QByteArray encodeFastPng(const Bitmap32& bitmap, int dotsPerInch) {
  if (bitmap.empty()) {
    throw PictureError("An empty picture cannot be written as PNG.");
  }
  const int width = bitmap.width(), height = bitmap.height();
  const bool alpha = !opaque(bitmap);
  const size_t channels = alpha ? 4 : 3;
  const size_t rowBytes = 1 + size_t(width) * channels;
  const int bandRows = int(std::clamp<size_t>(kBandBytes / rowBytes, 1, size_t(height)));

  QByteArray out;
  out.reserve(qsizetype(std::min<size_t>(rowBytes * size_t(height) / 2 + 4096, size_t(1) << 30)));
  BitWriter w(out);
  w.reserve(8);
  for (const uint8_t b : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})
    w.putByte(b);  // \x89PNG\r\n\x1A\n
  {
    Chunk ihdr(w, "IHDR");
    putBigEndian(w, uint32_t(width));
    putBigEndian(w, uint32_t(height));
    for (const int b : {8, alpha ? 6 : 2, 0, 0, 0}) w.putByte(uint8_t(b));
    ihdr.end();
  }
  if (dotsPerInch > 0) {
    Chunk phys(w, "pHYs");
    const auto perMetre = uint32_t(std::min(std::lround(dotsPerInch / 0.0254), 2147483647L));
    putBigEndian(w, perMetre);
    putBigEndian(w, perMetre);
    w.putByte(1);  // the unit is the metre
    phys.end();
  }

  std::vector<uint8_t> band(rowBytes * size_t(bandRows));
  std::vector<Run> runs;
  uLong adler = adler32(0, nullptr, 0);
  const uint32_t* pixels = bitmap.constBits();
  for (int y0 = 0; y0 < height; y0 += bandRows) {
    const int rows = std::min(bandRows, height - y0);
    for (int y = 0; y < rows; ++y) {
      filterRow(pixels + int64_t(y0 + y) * width, width, alpha, band.data() + rowBytes * size_t(y));
    }
    const size_t n = rowBytes * size_t(rows);
    adler = adler32(adler, band.data(), uInt(n));
    std::array<uint32_t, kSymbols> freq{};
    countBytes(band.data(), n, freq);
    findRuns(band.data(), n, runs);

    Chunk idat(w, "IDAT");
    if (y0 == 0) {
      w.putByte(0x78);  // deflate with a 32 KiB window, no preset dictionary
      w.putByte(0x01);
    }
    const bool last = y0 + rows >= height;
    writeBlock(w, band.data(), n, runs, freq, last);
    if (last) {
      w.alignToByte();
      w.reserve(4);
      putBigEndian(w, uint32_t(adler));
    } else {
      w.flushBytes();  // the bits of a byte begun stay for the next chunk
    }
    idat.end();
  }
  Chunk iend(w, "IEND");
  iend.end();
  w.finish();
  return out;
}

}  // namespace fotelle
