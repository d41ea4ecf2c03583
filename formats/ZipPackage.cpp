/*
 * Reads a zip archive into memory and builds a new one in memory, both through libzip. Each
 * direction works on local values and moves them to their destination as its last step, so an
 * early return leaves the earlier contents in place. The unique_ptr types release libzip's handles
 * on those early returns, and makeZip shares its buffer with the archive by reference count,
 * because the finished bytes are read after the archive is gone.
 */
#include "formats/ZipPackage.h"

#include <zip.h>

#include <memory>

namespace fa {

namespace {

// zip_discard drops the archive without writing anything, which suits both a read-only archive and
// a half-built one.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ArchiveFile = std::unique_ptr<zip_file_t, FileCloser>;

// Gives up one reference; the source itself goes with the last one.
struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

std::string errorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The message belongs to the error, so it is copied before zip_error_fini frees it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string errorText(zip_error_t* error) { return zip_error_strerror(error); }

// No part of a workbook this program reads comes near this (the export of
// 100,000 assets writes a worksheet of some 70 MB).
constexpr std::size_t kMaxPartBytes = std::size_t{1} << 30;

}  // namespace

Status ZipPackage::read(const std::string& path) {
  int code = 0;
  Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!archive) return Status::failure("cannot open " + path + ": " + errorText(code));

  std::vector<ZipPart> parts;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    // valid tells which fields libzip filled in; size and name are both used below.
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_NAME)) {
      return Status::failure("cannot read " + path + ": " + zip_strerror(archive.get()));
    }
    // Declared after archive and inside the loop, so it is closed before the next entry is opened
    // and before the archive is discarded.
    ArchiveFile file(zip_fopen_index(archive.get(), i, 0));
    if (!file) return Status::failure("cannot read " + path + ": " + zip_strerror(archive.get()));
    // The size in the archive's directory is only a claim: read what the entry
    // really holds, piece by piece, so that a damaged or hostile template
    // cannot make us allocate gigabytes up front (a 4.6 KB file claimed 4 GB).
    ZipPart part{stat.name, {}};
    char buffer[1 << 16];
    zip_int64_t got = 0;
    while ((got = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
      // Tested before appending, so a part never grows past the limit even when its stated size is
      // small.
      if (part.data.size() + static_cast<std::size_t>(got) > kMaxPartBytes) {
        return Status::failure("cannot read " + path + ": the entry " + part.name +
                               " is too large");
      }
      part.data.append(buffer, static_cast<std::size_t>(got));
    }
    // zip_fread gives 0 at the end and a negative number on an error. An entry that ends normally
    // but differs in length from its stated size is refused too.
    if (got < 0 || part.data.size() != stat.size) {
      return Status::failure("cannot read " + path + ": " + zip_file_strerror(file.get()));
    }
    parts.push_back(std::move(part));
  }
  m_parts = std::move(parts);
  return Status::success();
}

// Searches in archive order, so the first of two equal names wins. The pointer is good only until
// put appends a part or read replaces them, since either may move or free the strings.
std::string* ZipPackage::find(std::string_view name) {
  for (ZipPart& part : m_parts) {
    if (part.name == name) return &part.data;
  }
  return nullptr;
}

const std::string* ZipPackage::find(std::string_view name) const {
  return const_cast<ZipPackage*>(this)->find(name);
}

// An existing part keeps its place in the order; a new one goes last.
void ZipPackage::put(std::string_view name, std::string data) {
  if (std::string* existing = find(name)) {
    *existing = std::move(data);
  } else {
    m_parts.push_back({std::string(name), std::move(data)});
  }
}

Status makeZip(const std::vector<ZipSource>& entries, std::string& archiveBytes,
               const ZipProgress& onProgress) {
  zip_error_t error;
  zip_error_init(&error);
  Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return Status::failure("cannot make a zip archive: " + errorText(&error));
  // If this fails, the source has not been taken over, and buffer still frees its only reference.
  Archive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) return Status::failure("cannot make a zip archive: " + errorText(&error));
  // The archive now owns one reference; keep ours to read the bytes after closing.
  zip_source_keep(buffer.get());

  for (const ZipSource& entry : entries) {
    // The final 0 tells libzip not to free the bytes. It reads them during zip_close, not here.
    zip_source_t* data = zip_source_buffer(archive.get(), entry.data.data(), entry.data.size(), 0);
    if (!data)
      return Status::failure("cannot make a zip archive: " +
                             std::string(zip_strerror(archive.get())));
    // The name is copied because libzip needs a closing NUL, which a string_view need not have. A
    // repeated name replaces the earlier entry instead of failing.
    const zip_int64_t index = zip_file_add(archive.get(), std::string(entry.name).c_str(), data,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // Only a successful add hands data over to the archive; until then it must be freed here.
      zip_source_free(data);
      return Status::failure("cannot add " + std::string(entry.name) +
                             " to a zip archive: " + zip_strerror(archive.get()));
    }
    // Level 6 is zlib's usual balance; higher levels cost much time on large sheets for little.
    zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 6);
  }
  // libzip compresses the entries in zip_close: it reports its progress and
  // asks whether to go on from there.
  bool stopped = false;
  // libzip's callbacks are plain functions with one state pointer, so this carries both values. It
  // must stay alive through zip_close.
  struct Watch {
    const ZipProgress* onProgress;
    bool* stopped;
  } watch{&onProgress, &stopped};
  if (onProgress) {
    // The progress callback cannot stop the work itself, as it returns nothing. It sets the flag
    // that the cancel callback then reports to libzip. 0.01 asks for a report about every
    // hundredth of the way.
    zip_register_progress_callback_with_state(
        archive.get(), 0.01,
        [](zip_t*, double done, void* state) {
          auto* w = static_cast<Watch*>(state);
          if (!(*w->onProgress)(done)) *w->stopped = true;
        },
        nullptr, &watch);
    zip_register_cancel_callback_with_state(
        archive.get(),
        [](zip_t*, void* state) { return *static_cast<Watch*>(state)->stopped ? 1 : 0; }, nullptr,
        &watch);
  }
  // A failed close leaves the archive open, so the unique_ptr still discards it; after a
  // successful one it must let go, or the archive would be freed twice.
  if (zip_close(archive.get()) != 0) {
    if (stopped) return Status::failure("stopped before the archive was complete");
    return Status::failure("cannot make a zip archive: " +
                           std::string(zip_strerror(archive.get())));
  }
  (void)archive.release();  // zip_close freed it

  if (zip_source_open(buffer.get()) != 0 || zip_source_seek(buffer.get(), 0, SEEK_END) != 0) {
    return Status::failure("cannot read back a zip archive");
  }
  // A negative size means failure: the string stays empty, and the test below stops before seeking
  // or reading.
  const zip_int64_t size = zip_source_tell(buffer.get());
  std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  // The position is at the end after measuring, so it goes back to the start first; a short read
  // counts as failure.
  const bool read = size >= 0 && zip_source_seek(buffer.get(), 0, SEEK_SET) == 0 &&
                    zip_source_read(buffer.get(), bytes.data(), bytes.size()) == size;
  zip_source_close(buffer.get());
  if (!read) return Status::failure("cannot read back a zip archive");
  archiveBytes = std::move(bytes);
  return Status::success();
}

}  // namespace fa
