#pragma once

// Replaying the page model to the outputs: each output in its own file, gathered here for the
// callers that use several.

#include "platform/files/atomic_file_writer.h"
#include "platform/report/font_substitution.h"
#include "platform/report/html_output.h"
#include "platform/report/page_painter.h"
#include "platform/report/pdf_output.h"
#include "platform/report/print_output.h"
