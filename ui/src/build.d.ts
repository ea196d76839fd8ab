// Set by the build (vite.config.ts): the program's own repository, owner "/" "Tavelo".
declare const __TAVELO_OWN_REPOSITORY__: string;
