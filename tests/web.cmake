# The week page's tests: the page from build/web, opened from file:// in
# Debian's Chromium and Firefox, headless, driven by npm's puppeteer-core
# (tests/web, installed by tools/install-deps).
find_program(NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(CHROMIUM chromium REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(FIREFOX firefox-esr REQUIRED NO_CMAKE_FIND_ROOT_PATH)
write_test_helpers(web WEEK_PAGE=${PROJECT_BINARY_DIR}/week.html NODE=${NODE}
  BROWSER_CHROMIUM=${CHROMIUM} BROWSER_FIREFOX=${FIREFOX})
foreach(browser chromium firefox)
  add_e2e_suite(web_${browser} MODULE test_web ENVIRONMENT BROWSER=${browser})
endforeach()
