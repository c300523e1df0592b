/*
 * Assembles a PNG by hand: signature, IHDR, the rows as an uncompressed zlib stream spread over
 * IDAT chunks, then IEND. Write feeds the rows to StoredStream, which gathers them into blocks and
 * hands each to WriteChunk for its length and checksum. The stream needs the total size
 * beforehand, because the last block must be marked final.
 */
#include "Scripts/Utils/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Entry n is byte n after eight steps of the reflected CRC-32 that PNG uses; built once, on first
// use.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Leaves the starting value and the final inversion to the caller, so one checksum can run over
// several buffers.
std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  const auto& table = CrcTable();
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// Most significant byte first, as PNG and the Adler-32 trailer require: 258 gives 0, 0, 1, 2.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void WriteChunk(std::ofstream& file, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> head;
  PutBig32(head, static_cast<std::uint32_t>(data.size()));
  head.insert(head.end(), type, type + 4);
  // Starts past the four length bytes: a chunk's checksum covers its type and data only.
  std::uint32_t crc = Crc(0xFFFFFFFFu, head.data() + 4, 4);
  crc = Crc(crc, data.data(), data.size()) ^ 0xFFFFFFFFu;
  std::vector<std::uint8_t> tail;
  PutBig32(tail, crc);
  file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  file.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
}

// The zlib stream of the scanlines (each a filter byte 0 and the row), cut into stored deflate
// blocks of at most 65535 bytes, one IDAT chunk per block.
class StoredStream {
 public:
  explicit StoredStream(std::ofstream& file, std::uint64_t totalBytes) : file_(file), left_(totalBytes) {
    // Room for the fullest block: 2 zlib bytes, 5 of block header and 4 of Adler-32 add 11 to the
    // data.
    block_.reserve(kBlock + 16);
    block_ = {0x78, 0x01};  // deflate, 32 KiB window, no preset dictionary
  }
  void Put(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      // Input may straddle blocks: with 65530 bytes pending, a row of 10 puts 5 here and 5 in the
      // next block.
      const std::size_t n = std::min(size, kBlock - pending_.size());
      pending_.insert(pending_.end(), data, data + n);
      data += n;
      size -= n;
      if (pending_.size() == kBlock) Flush();
    }
  }
  void Finish() {
    // When the total is a multiple of 65535, Put has already sent the final block, and nothing may
    // follow it.
    if (!done_) Flush();
  }

 private:
  static constexpr std::size_t kBlock = 65535;

  // The bytes put must add up to exactly the announced total; otherwise no block is marked final
  // and the Adler-32 is not written.
  void Flush() {
    left_ -= pending_.size();
    const bool last = left_ == 0;
    done_ = last;
    const auto len = static_cast<std::uint16_t>(pending_.size());
    block_.push_back(last ? 1 : 0);
    // The length goes low byte first, then its complement: 5 becomes 05 00 FA FF.
    block_.push_back(static_cast<std::uint8_t>(len & 0xFF));
    block_.push_back(static_cast<std::uint8_t>(len >> 8));
    block_.push_back(static_cast<std::uint8_t>(~len & 0xFF));
    block_.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
    block_.insert(block_.end(), pending_.begin(), pending_.end());
    for (std::uint8_t b : pending_) {
      // Reducing at every byte keeps both sums below 65521, so they fit the two 16-bit halves of
      // the trailer.
      a_ = (a_ + b) % 65521;
      b_ = (b_ + a_) % 65521;
    }
    if (last) PutBig32(block_, (b_ << 16) | a_);
    WriteChunk(file_, "IDAT", block_);
    block_.clear();
    pending_.clear();
  }

  std::ofstream& file_;
  std::uint64_t left_;
  std::vector<std::uint8_t> block_, pending_;
  std::uint32_t a_ = 1, b_ = 0;  // Adler-32 of everything put
  bool done_ = false;
};

}  // namespace

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                      std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "a picture needs a positive size";
    return false;
  }
  // Widened before multiplying, so the product is not computed in int.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  if (rgb.size() != rowBytes * static_cast<std::size_t>(height)) {
    error = "the pixels do not match the picture's size";
    return false;
  }

  const std::string part = path + ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    if (!file) {
      error = "cannot open " + part + " for writing";
      return false;
    }
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.write(reinterpret_cast<const char*>(kSignature), sizeof kSignature);

    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter, no interlace
    WriteChunk(file, "IHDR", header);

    // Each row counts one filter byte more: a 2 × 2 picture gives (6 + 1) × 2 = 14 bytes.
    StoredStream stream(file, static_cast<std::uint64_t>(rowBytes + 1) * static_cast<std::uint64_t>(height));
    const std::uint8_t filterNone = 0;
    for (int y = 0; y < height; ++y) {
      stream.Put(&filterNone, 1);
      stream.Put(rgb.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    stream.Finish();
    WriteChunk(file, "IEND", {});
    // Closing flushes the buffer, so the check below sees late write errors as well as earlier
    // ones, whose fail state persists.
    file.close();
    if (!file) {
      error = "writing " + part + " failed";
      std::remove(part.c_str());
      return false;
    }
  }
  std::error_code ec;
  // Replaces an older picture only after the new one was written and closed without error.
  std::filesystem::rename(part, path, ec);
  if (ec) {
    error = "cannot move " + part + " to " + path + ": " + ec.message();
    std::remove(part.c_str());
    return false;
  }
  return true;
}
