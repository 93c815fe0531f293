// The makers' notice that every banner and every version resource shows.
// Macros, since the resource compiler reads them too.
#pragma once

#define NOTICE_PRODUCT "Sundial tools"
#define NOTICE_OWNERSHIP "Copyright (c) 1991, 1992 the Sundial tools authors."
#define NOTICE_TERMS "Free software: copy and share it freely; it comes without warranty."
#define NOTICE_CONTACT "Questions and reports: see the README of the Sundial tools."
#define NOTICE_COMPANY "the Sundial tools authors"
