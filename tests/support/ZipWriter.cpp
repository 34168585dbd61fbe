// ZipWriter.cpp -- zip archive writing with zlib's crc32 and raw deflate.
#include "tests/support/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace {

// Collects members in memory, already compressed and with their checksums, and lays out the
// archive only when Bytes is called. Add compresses in one call through RawDeflate, while
// AddZeroPadded streams its input; both leave the same kind of Member. Numbers are written low
// byte first.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The fields local and central headers share, from "version needed" to the name length.
void PutCommonFields(std::string& out, unsigned short method, unsigned long crc, size_t stored,
                     size_t size, size_t nameLength) {
    Put16(out, 20);     // version needed
    Put16(out, 0);      // flags
    Put16(out, method);
    Put16(out, 0);      // time
    // Day 1 sits in the low five bits and month 1 above them (1 << 5 = 0x20); the year field
    // counts from 1980 and is 0.
    Put16(out, 0x21);   // date: 1980-01-01
    Put32(out, static_cast<uint32_t>(crc));
    Put32(out, static_cast<uint32_t>(stored));
    Put32(out, static_cast<uint32_t>(size));
    Put16(out, static_cast<uint32_t>(nameLength));
    Put16(out, 0);      // extra length
}

}  // namespace

std::string RawDeflate(const std::string& bytes) {
    z_stream z{};
    // Negative window bits select raw deflate with a 32 KB window and no zlib header or trailer,
    // which is the form zip members use.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream; a buffer of that size lets one Z_FINISH call
    // complete the output.
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void ZipWriter::Add(const std::string& name, const std::string& bytes, Method method) {
    // The checksum covers the bytes before compression, whichever method is used.
    unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()),
                              static_cast<uInt>(bytes.size()));
    bool deflate = method == Method::kDeflated;
    members_.push_back({name, deflate ? RawDeflate(bytes) : bytes, crc, bytes.size(),
                        static_cast<unsigned short>(deflate ? 8 : 0)});
}

void ZipWriter::AddZeroPadded(const std::string& name, const std::string& head, size_t size) {
    z_stream z{};
    // Z_RLE looks only for repeats of the previous byte, which is quick and suits long runs of
    // zeros.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_RLE);
    std::string deflated;
    std::string out(1 << 16, '\0');
    unsigned long crc = crc32(0L, Z_NULL, 0);
    const std::string zeros(1 << 20, '\0');
    size_t done = 0;
    while (true) {
        // Input comes from head until it is used up, then from the same zero buffer again and
        // again. With a 10-byte head and size 1500000, the passes take 10, 1048576 and 451414
        // bytes. A head longer than size is cut at size.
        const std::string& piece = done < head.size() ? head : zeros;
        const size_t from = done < head.size() ? done : 0;
        const size_t take = std::min(piece.size() - from, size - done);
        const Bytef* in = reinterpret_cast<const Bytef*>(piece.data() + from);
        crc = crc32(crc, in, static_cast<uInt>(take));
        done += take;
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(take);
        const int flush = done == size ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more output is waiting, so deflate runs again until
        // it leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(&out[0]);
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            deflated.append(out, 0, out.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
        // Testing at the end gives size 0 one pass too, so that Z_FINISH still writes a complete
        // empty stream.
        if (done == size) break;
    }
    deflateEnd(&z);
    members_.push_back({name, deflated, crc, size, 8});
}

std::string ZipWriter::Bytes() const {
    std::string out;
    std::string directory;
    for (const Member& m : members_) {
        // Taken before the local header is appended, because the directory entry must point at
        // that header's first byte.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034b50);  // local file header
        PutCommonFields(out, m.method, m.crc, m.data.size(), m.size, m.name.size());
        out += m.name;
        out += m.data;

        Put32(directory, 0x02014b50);  // central directory header
        Put16(directory, 20);          // version made by
        PutCommonFields(directory, m.method, m.crc, m.data.size(), m.size, m.name.size());
        Put16(directory, 0);  // comment length
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += m.name;
    }
    // Must be read before the directory is appended, while out.size() is still where the directory
    // will start.
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054b50);  // end of central directory
    Put16(out, 0);           // this disk
    Put16(out, 0);           // directory's disk
    // The entry count appears twice, for this disk and for the whole archive; with a single disk
    // they are equal.
    Put16(out, static_cast<uint32_t>(members_.size()));
    Put16(out, static_cast<uint32_t>(members_.size()));
    Put32(out, static_cast<uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);  // comment length
    return out;
}
