/*
 * Holds the output folder for one process at a time and puts the study's sequences into it.
 * FolderLock keeps an flock on a file in the folder for as long as the object lives, with the
 * holder's description as the file's text; a second process prints that text before it waits.
 * PlaceSequences leaves links or copies that still fit and makes the others anew.
 */
#include "lab/runner/output_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "lab/runner/job_list.h"

namespace qorvlab {

namespace fs = std::filesystem;

FolderLock::FolderLock(const fs::path& folder, const std::string& holder, std::ostream& err) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const fs::path path = folder / ".qorvlab.lock";
  // No O_TRUNC, as the file is opened before the lock is held and may carry another holder's text.
  // O_CLOEXEC keeps programs started later from inheriting the descriptor, which would hold the
  // lock after this process ends.
  file_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (file_ < 0) {
    err << "qorvlab: cannot open the lock " << path.string() << ": " << std::strerror(errno) << "\n";
    return;
  }
  if (flock(file_, LOCK_EX | LOCK_NB) != 0) {
    char text[512] = {};
    const ssize_t got = pread(file_, text, sizeof text - 1, 0);
    std::string who = got > 0 ? std::string(text, static_cast<std::size_t>(got)) : "another qorvlab\n";
    err << "qorvlab: " << folder.string() << " is in use by " << who << "qorvlab: waiting for it to end\n" << std::flush;
    while (flock(file_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      err << "qorvlab: cannot lock " << path.string() << ": " << std::strerror(errno) << "\n";
      close(file_);
      file_ = -1;
      return;
    }
  }
  const std::string text = "process " + std::to_string(getpid()) + ": " + holder + "\n";
  // Cut first, or a longer earlier text would leave its end behind. A failed write costs only the
  // message to those who wait.
  if (ftruncate(file_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(file_, text.data(), text.size(), 0);
  }
}

FolderLock::~FolderLock() {
  if (file_ >= 0) close(file_);
}

bool PlaceSequences(const Study& study, bool copy, std::ostream& err) {
  for (const SequenceEntry& sequence : study.sequences) {
    const fs::path place = study.output / SequenceLink(sequence);
    std::error_code failed;
    if (!copy && fs::is_symlink(place, failed) && fs::read_symlink(place, failed) == sequence.file) continue;
    // A copy made before stays while it has the sequence's size and time.
    if (copy && !fs::is_symlink(place, failed) && fs::is_regular_file(place, failed) &&
        fs::file_size(place, failed) == fs::file_size(sequence.file, failed) &&
        fs::last_write_time(place, failed) == fs::last_write_time(sequence.file, failed) && !failed) {
      continue;
    }
    fs::create_directories(place.parent_path(), failed);
    // create_symlink and copy_file both refuse an existing target here, so a stale one goes first.
    fs::remove(place, failed);
    if (copy) {
      fs::copy_file(sequence.file, place, failed);
      // A fresh copy gets the current time; taking over the sequence's time lets the check above
      // recognise it on the next call.
      if (!failed) fs::last_write_time(place, fs::last_write_time(sequence.file, failed), failed);
    } else {
      fs::create_symlink(sequence.file, place, failed);
    }
    if (failed) {
      err << "qorvlab: cannot place " << sequence.file.string() << " at " << place.string() << ": " << failed.message()
          << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace qorvlab
