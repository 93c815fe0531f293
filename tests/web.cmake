# The week page's tests: the page from build/web, opened from file:// in
# Debian's Chromium and Firefox, headless, driven by npm's playwright-core
# and puppeteer-core (tests/web, installed by tools/install-deps).
find_program(NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(CHROMIUM chromium REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(FIREFOX firefox-esr REQUIRED NO_CMAKE_FIND_ROOT_PATH)
foreach(browser chromium firefox)
  string(TOUPPER ${browser} program)
  add_e2e_suite(web_${browser} MODULE test_web ENVIRONMENT WEEK_PAGE=${PROJECT_BINARY_DIR}/week.html
    BROWSER=${browser} BROWSER_PROGRAM=${${program}} NODE=${NODE})
endforeach()
