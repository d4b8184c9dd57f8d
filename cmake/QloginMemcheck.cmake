# Testing, with CTest's memory check set up for `ctest -T memcheck` (scripts/memcheck.sh): valgrind's
# memcheck fails a test on any invalid access, use of an undefined value or definite/indirect leak, in
# the test program and in every program of the build tree it starts (the qlogin tool under the golden
# files). Programs outside the build tree (bash, diff, sed in the scripts) are not traced. Status 99
# rather than 1, since 1 is an ordinary failure status of qlogin that the golden files record.
if(NOT WIN32)
  find_program(MEMORYCHECK_COMMAND valgrind)
  set(MEMORYCHECK_COMMAND_OPTIONS
      "--error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
--show-leak-kinds=definite,indirect --track-origins=yes --num-callers=30 \
--trace-children=yes --trace-children-skip=/usr/*,/bin/*,/sbin/*,/lib/*")
  set(MEMORYCHECK_SUPPRESSIONS_FILE ${PROJECT_SOURCE_DIR}/scripts/memcheck-bash.supp)
endif()
# include(CTest) writes DartConfiguration.tcl from the settings above and enables testing; the
# dashboard targets it would also add (Experimental, Nightly, ...) are of no use here.
set_property(GLOBAL PROPERTY CTEST_TARGETS_ADDED 1)
include(CTest)
