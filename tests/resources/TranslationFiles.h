#pragma once

/** The translation files the program ships, in the resources folder. */
inline const char* const translationFiles[] = {"slovensko.txt", "english.txt", "slo-eng.txt"};
