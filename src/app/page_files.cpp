/*
 * Writes the page as a PNG and then as text, each only when a file was named; a ServiceError from
 * the first leaves the second unwritten.
 */
#include <ostream>

#include "app/play_modes.h"
#include "common/service_error.h"
#include "platform/page_export.h"

namespace qv {

bool writePageFiles(const Page& page, const PlayOptions& options, std::ostream& err) {
  try {
    if (!options.screenshot.empty()) writePagePng(page, options.screenshot);
    if (!options.screenText.empty()) writePageText(page, options.screenText);
    return true;
  } catch (const ServiceError& error) {
    err << "quorvantel: " << error.what() << "\n";
    return false;
  }
}

}  // namespace qv
