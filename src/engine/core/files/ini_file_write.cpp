/*
 * Turns an ini file's sections and keys back into text and saves it. Save looks at the modified
 * flag and at how the earlier read ended, then has Serialize build the whole text, with sections
 * and keys appending to one string. Refusals and write errors go to ReportSaveFailure, which
 * remembers what it has reported in two sets that last for the run.
 */
#include "engine/core/files/ini_file.h"

#include <cstring>
#include <set>
#include <string>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"
#include "platform/system/paths.h"

// Writing a file: the text every section and key saves as, and the save.

void gIniKey::Write(std::string& out) const {
  out += GetName();
  out += '=';
  out += GetValue();
  out += "\r\n";
}

void gIniSection::Write(std::string& out) const {
  out += '[';
  out += name_;
  out += "]\r\n";
  owner_->VisitKeys(*this, [&](int32_t k) {
    owner_->keys_[static_cast<size_t>(k)].Write(out);
    return true;
  });
}

std::string gINI::Serialize() const {
  // The text starts with the UTF-8 byte order mark, so a file without sections still saves as 3
  // bytes.
  std::string out = "\xEF\xBB\xBF";
  for (const gIniSection* section : saveOrder_) section->Write(out);
  return out;
}

size_t gINI::Save(bool force) {
  if (!modified_ && !force) return 0;
  // Even a forced save stops here, since writing would replace the file with an incomplete text.
  if (readState_ == ReadState::kStoppedAtHeader) {
    ReportSaveFailure("it was not read to its end");
    return 0;
  }
  if (readState_ == ReadState::kUnreadable) {
    ReportSaveFailure("it could not be read");
    return 0;
  }
  if (readState_ == ReadState::kUnreachable) {
    ReportSaveFailure("it cannot be reached");
    return 0;
  }
  const std::string bytes = Serialize();
  if (memoryOnly_) {
    modified_ = false;
    return bytes.size();
  }
  int error = 0;
  if (!SaveIniFileBytes(fileName_, bytes, &error)) {
    ReportSaveFailure(std::strerror(error));
    return 0;
  }
  // Cleared after the write succeeds, so the next call tries a failed save again.
  modified_ = false;
  return bytes.size();
}

namespace {

std::set<std::string>& SaveFailureBoxes() {
  static std::set<std::string> files;
  return files;
}

// The files and reasons of the save failures logged this run: a file that
// cannot be saved is refused at every save, and the log says it once.
std::set<std::string>& SaveFailureLines() {
  static std::set<std::string> lines;
  return lines;
}

}  // namespace

void gINI::ReportSaveFailure(const std::string& why) const {
  // The reason is part of this entry but not of the box's below, so a second reason for the same
  // file is logged without another box.
  if (SaveFailureLines().insert(LowerAscii(fileName_) + '\n' + why).second)
    LogAndDebugOutPrintf("Ini file %s not saved: %s", platform::NativePath(fileName_).c_str(),
                         why.c_str());
  if (!SaveFailureBoxes().insert(LowerAscii(fileName_)).second) return;
  const std::string text = "Could not save " + platform::NativePath(fileName_) + " (" + why +
                           "). The file keeps what it held before; changes to it are lost "
                           "when the game ends.";
  appMessageBox(text.c_str(), "Save error", kMessageBoxOk);
}

void ForgetIniSaveFailureBoxes() {
  SaveFailureBoxes().clear();
  SaveFailureLines().clear();
}
