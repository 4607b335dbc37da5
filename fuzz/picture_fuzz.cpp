// The picture file: the input is the whole file. Its palette, header and frames are loaded as
// the title screen loads them, and its first frame is decoded again into the BackBuffer.
#include "harness.h"
#include "screen/pages.h"
#include "screen/picture.h"
#include "support/runtime.h"
#include "support/status.h"

namespace {

void Load(const std::string& path) {
    screen::LoadPicture(path, true);
    uint32_t position = screen::PictureDataStart;
    screen::DecodePictureFrame(path, position, screen::BackBufferPage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareProcess();
    fuzz::PrepareScreen();
    std::string path = fuzz::WriteInput("rombixop.epf", data, size);
    // A frame count outside 1 to 7: an error line; a file shorter than its palette or header:
    // the read error stop.
    fuzz::Run([&] { Load(path); }, {support::FatalExitCode, support::DiskReadError});
    fuzz::CloseLeftovers();
    return 0;
}
