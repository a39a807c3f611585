# Stands in for the test suite when what it needs is not installed: fails
# with the message that says what to install.
message(FATAL_ERROR "${message}")
