// The built-in icon tables: repository name to the address its picture was taken from. No
// picture files exist for this build, so both tables are empty.
export const catalogIconTable: Readonly<Record<string, string>> = {};
export const monthlyIconTable: Readonly<Record<string, string>> = {};
