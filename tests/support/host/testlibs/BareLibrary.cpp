// A host library of the right name that exports none of the routines the module looks up, so
// tests see a missing routine in a library that is present.
